// texttovelkora9: the CUPS filter for text jobs (text/plain) on the velkora-9. It makes
// the job `velkora-print text` makes of the same file: the printer's own text, a GBK
// line and CR LF a line, by the same text rules, where CUPS's own text filter would
// make a picture of the text. It reads the file its command line names, or standard
// input, in the charset the scheduler passes in CHARSET (UTF-8 without one), and writes
// the job to standard output; warnings are "WARNING:" lines. Arguments, as CUPS passes
// them to every filter: job-id user title copies options [file].

#include "filterRun.h"
#include "jobOutput.h"
#include "modulePath.h"
#include "messageWords.h"
#include "pluginLoader.h"
#include "standardStreams.h"

#include "printerLine.h"
#include "rereadableInput.h"
#include "textLineBlocks.h"
#include "textReading.h"
#include "textWarnings.h"

#include <QtCore/QTextCodec>

#include <csignal>
#include <cstdlib>

using namespace velkora;

namespace {

// The scheduler's standard arguments: job-id user title copies options, then the file.
const int argumentsWithoutFile = 6;

// The document's charset, from its document-format, or the job's attributes' charset.
Outcome<const QTextCodec *> inputCodec(TextReading &reading)
{
    const QByteArray charset = qgetenv("CHARSET");
    if (!charset.isEmpty())
        reading.encoding = charset;
    if (const QTextCodec *codec = QTextCodec::codecForName(reading.encoding))
        return codec;
    return Failure(ExitStatus::Usage, QStringLiteral("unknown text encoding %1 (CHARSET)")
                                          .arg(escapedControls(QString::fromLatin1(reading.encoding))));
}

// Read once to be checked whole, with the warnings, and once more to be printed: as
// velkora-print, nothing goes out unless all of the text is valid. A stop ends the job
// where a line ends.
Outcome<Done> printText(RereadableInput &input, const TextReading &reading, const QTextCodec &codec,
                        const QTextCodec &gbk, Velkora9PrintTextDataFunction printTextData, bool &printed)
{
    TextWarnings warnings(QStringLiteral("WARNING: "));
    PrinterLine checking(reading, gbk, &warnings);
    TextLineBlocks checked({&input}, codec, reading.maxLineBytes, checking, reading.encodingOption);
    for (;;) {
        const Outcome<QStringList> block = checked.next();
        if (block.failed())
            return block.failure();
        if (block.value().isEmpty() || stopRequested())
            break;
    }
    warnings.finish();

    PrinterLine making(reading, gbk, nullptr);
    TextLineBlocks lines({&input}, codec, reading.maxLineBytes, making, reading.encodingOption);
    JobOutput output;
    while (!stopRequested()) {
        const Outcome<QStringList> block = lines.next();
        if (block.failed())
            return block.failure();
        if (block.value().isEmpty())
            break;
        QVector<QByteArray> sendList;
        printTextData(block.value(), sendList);
        for (int i = 0; i < sendList.size() && !stopRequested(); ++i) {
            const Outcome<Done> added = output.add(sendList.at(i));
            if (added.failed())
                return added.failure();
            printed = true;
        }
    }
    return output.flush();
}

Outcome<Done> run(int argc, char **argv, bool &printed)
{
    if (argc != argumentsWithoutFile && argc != argumentsWithoutFile + 1)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("usage: texttovelkora9 job-id user title copies options [file]"));
    TextReading reading;
    const Outcome<const QTextCodec *> codec = inputCodec(reading);
    if (codec.failed())
        return codec.failure();
    const Outcome<const QTextCodec *> gbk = checkedGbkCodec();
    if (gbk.failed())
        return gbk.failure();

    PluginLoader plugin;
    const Outcome<Done> loaded = loadModule(plugin);
    if (loaded.failed())
        return loaded;
    const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
    if (printTextData.failed())
        return printTextData.failure();

    const QString file = argc == argumentsWithoutFile + 1 ? QString::fromLocal8Bit(argv[argumentsWithoutFile])
                                                          : standardStreamName;
    RereadableInputs inputs({file});
    return printText(*inputs.all().first(), reading, *codec.value(), *gbk.value(), printTextData.value(), printed);
}

} // namespace

int main(int argc, char **argv)
{
    handleStopSignals();
    bool printed = false;
    const Outcome<Done> outcome = run(argc, argv, printed);
    // As CUPS's own filters end a canceled job: a success once some of it is out.
    if (stopRequested()) {
        reportDebug(stopSignalNumber() == SIGTERM ? QStringLiteral("stopped by SIGTERM: the job was canceled")
                                                  : QStringLiteral("stopped by SIGINT"));
        return printed ? 0 : 1;
    }
    if (outcome.failed()) {
        reportError(outcome.failure());
        return int(outcome.failure().status());
    }
    return 0;
}
