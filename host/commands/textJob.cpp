#include "textJob.h"

#include "delivery/inputAsDestination.h"
#include "printThroughPlugin.h"
#include "printerLine.h"
#include "rereadableInput.h"
#include "support/inputSpool.h"
#include "support/standardStreams.h"
#include "textLineBlocks.h"
#include "support/messageWords.h"

#include <QtCore/QTextCodec>

#include <memory>
#include <vector>

namespace velkora {

namespace {

// Each block of lines through the plug-in, into a send list of its own. Warnings are
// told in the reading that has them, the one that checks.
class TextChunkBlocks : public ChunkBlocks
{
public:
    TextChunkBlocks(const QVector<RereadableInput *> &inputs, const QTextCodec &codec, const QTextCodec &gbk,
                    const TextReading &reading, TextWarnings *textWarnings, Velkora9PrintTextDataFunction printText)
        : printerLine(reading, gbk, textWarnings)
        , lines(inputs, codec, reading.maxLineBytes, printerLine)
        , warnings(textWarnings)
        , printTextData(printText)
    {
    }

    Outcome<QVector<QByteArray>> next() override
    {
        const Outcome<QStringList> block = lines.next();
        if (block.failed())
            return block.failure();
        QVector<QByteArray> sendList;
        if (!block.value().isEmpty())
            printTextData(block.value(), sendList);
        else if (warnings)
            warnings->finish();
        return sendList;
    }

private:
    PrinterLine printerLine;
    TextLineBlocks lines;
    TextWarnings *warnings;
    Velkora9PrintTextDataFunction printTextData;
};

// The inputs, each read again from its first byte whenever asked; standard input and
// other inputs that can be read only once wait in the spool.
class TextInputs
{
public:
    explicit TextInputs(const QStringList &files)
    {
        for (const QString &file : files) {
            kept.push_back(std::make_unique<RereadableInput>(file, spool));
            inputs.append(kept.back().get());
        }
    }

    const QVector<RereadableInput *> &all() const { return inputs; }

private:
    InputSpool spool;
    std::vector<std::unique_ptr<RereadableInput>> kept;
    QVector<RereadableInput *> inputs;
};

// The codec the input is read with, and the one its lines are checked against.
struct TextCodecs
{
    const QTextCodec *input;
    const QTextCodec *gbk;
};

Outcome<TextCodecs> codecsFor(const QByteArray &encoding)
{
    const QTextCodec *input = QTextCodec::codecForName(encoding);
    if (!input)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("unknown text encoding %1").arg(escapedControls(QString::fromLatin1(encoding))));
    const Outcome<const QTextCodec *> gbk = gbkCodec();
    if (gbk.failed())
        return gbk.failure();
    return TextCodecs{input, gbk.value()};
}

QStringList inputNames(const TextInputOptions &text)
{
    return text.files.isEmpty() ? QStringList(standardStreamName) : text.files;
}

} // namespace

Outcome<Done> printTextFiles(const TextInputOptions &text, const PrintOptions &print)
{
    const QStringList files = inputNames(text);
    const Outcome<Done> notItsInput = refuseInputAsDestination(files, print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;

    TextInputs inputs(files);
    TextWarnings warnings;
    bool checking = true;
    return printBlocksThroughPlugin(print, [&](PluginLoader &plugin) -> Outcome<std::unique_ptr<ChunkBlocks>> {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();
        const Outcome<TextCodecs> codecs = codecsFor(text.reading.encoding);
        if (codecs.failed())
            return codecs.failure();
        TextWarnings *const told = checking ? &warnings : nullptr;
        checking = false;
        return std::unique_ptr<ChunkBlocks>(std::make_unique<TextChunkBlocks>(inputs.all(), *codecs.value().input,
                                                                              *codecs.value().gbk, text.reading, told,
                                                                              printTextData.value()));
    });
}

Outcome<QStringList> readTextLines(const TextInputOptions &text, TextWarnings &warnings)
{
    const Outcome<TextCodecs> codecs = codecsFor(text.reading.encoding);
    if (codecs.failed())
        return codecs.failure();
    TextInputs inputs(inputNames(text));
    PrinterLine printerLine(text.reading, *codecs.value().gbk, &warnings);
    TextLineBlocks blocks(inputs.all(), *codecs.value().input, text.reading.maxLineBytes, printerLine);
    QStringList lines;
    for (;;) {
        const Outcome<QStringList> block = blocks.next();
        if (block.failed())
            return block.failure();
        if (block.value().isEmpty())
            return lines;
        lines += block.value();
    }
}

} // namespace velkora
