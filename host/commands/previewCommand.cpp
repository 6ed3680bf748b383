#include "commands.h"

#include "options.h"
#include "paper/paperDrawing.h"
#include "paper/paperPng.h"
#include "paper/warningLines.h"
#include "support/standardStreams.h"

#include <jobReader.h>
#include <paperText.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

namespace velkora {

namespace {

const int largestScale = 8;

const qint64 pieceBytes = 64 * 1024;

struct PreviewOptions
{
    QString job;
    // The job's text to standard output, in place of a drawing.
    bool asText = false;
    // Where the drawing goes; "-" is standard output.
    QString png;
    PaperLook look;
    // The tallest drawing, in pixel rows.
    qint64 maxRows = JobDrawingOptions::defaultMaxRows;
};

// receipt.bin gives receipt.png beside it.
QString pngBeside(const QString &job)
{
    const QFileInfo info(job);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
}

Outcome<PreviewOptions> previewOptions(const QCommandLineParser &parser)
{
    const QStringList jobs = commandArguments(parser);
    if (jobs.size() != 1)
        return Failure(ExitStatus::Usage, QStringLiteral("preview takes one job file"));
    PreviewOptions options;
    options.job = jobs.first();
    options.asText = parser.isSet(QStringLiteral("text"));
    const bool pngGiven = parser.isSet(QStringLiteral("png"));
    const bool fromStandardInput = options.job == standardStreamName;
    if (options.asText && pngGiven)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("--text prints the text instead of a drawing: give --text or --png, not both"));
    if (!options.asText && !pngGiven && fromStandardInput)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("a job from standard input needs --png to say where the drawing goes"));
    options.png = pngGiven ? parser.value(QStringLiteral("png")) : pngBeside(options.job);
    if (!options.asText && !fromStandardInput
        && QFileInfo(options.png).absoluteFilePath() == QFileInfo(options.job).absoluteFilePath())
        return Failure(
            ExitStatus::Usage,
            QStringLiteral("the drawing would replace the job %1; name another file with --png").arg(options.job));
    const Outcome<int> scale = integerOption(parser, QStringLiteral("scale"), 1, largestScale);
    if (scale.failed())
        return scale.failure();
    const Outcome<int> maxRows = integerOption(parser, QStringLiteral("max-rows"), 1, int(PaperPng::largestHeight));
    if (maxRows.failed())
        return maxRows.failure();
    options.look.scale = scale.value();
    options.look.turned = parser.isSet(QStringLiteral("turn"));
    options.maxRows = maxRows.value();
    return options;
}

Failure cannotRead(const QString &job, const QFile &file)
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(inputName(job), file.errorString()));
}

Outcome<Done> openJob(const QString &job, QFile &file)
{
    if (job != standardStreamName)
        file.setFileName(job);
    if (!openInput(file, job))
        return cannotRead(job, file);
    return done;
}

// The drawing reads the job twice, so a job from standard input waits in a file.
Outcome<Done> spoolStandardInput(QTemporaryFile &spool)
{
    QFile in;
    const Outcome<Done> opened = openJob(standardStreamName, in);
    if (opened.failed())
        return opened;
    const auto cannotKeep = [&]() {
        return Failure(ExitStatus::Output, QStringLiteral("cannot keep standard input in %1: %2")
                                               .arg(spool.fileName(), spool.errorString()));
    };
    if (!spool.open())
        return cannotKeep();
    QByteArray piece(int(pieceBytes), Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(piece.data(), pieceBytes);
        if (got < 0)
            return cannotRead(standardStreamName, in);
        if (got == 0)
            break;
        if (spool.write(piece.constData(), got) != got)
            return cannotKeep();
    }
    if (!spool.flush())
        return cannotKeep();
    return done;
}

// The job's text on standard output as it is read.
Outcome<Done> writeText(const QString &job, WarningLines &warnings)
{
    QFile file;
    const Outcome<Done> opened = openJob(job, file);
    if (opened.failed())
        return opened;
    QFile standardOutput;
    const auto cannotWrite = [&]() {
        return Failure(ExitStatus::Output,
                       QStringLiteral("cannot write standard output: %1").arg(standardOutput.errorString()));
    };
    if (!openStandardOutput(standardOutput))
        return cannotWrite();
    QByteArray pending;
    bool written = true;
    const auto flush = [&]() {
        written = standardOutput.write(pending) == pending.size();
        pending.clear();
        return written;
    };
    JobReading reading;
    reading.warning = [&](const DecodeWarning &warning) { warnings.add(warning); };
    reading.item = [&](const PaperItem &item) {
        pending += paperTextOf(item).toUtf8();
        return pending.size() < pieceBytes || flush();
    };
    const bool read = readJob(file, 0, reading);
    if (written)
        flush();
    if (!written)
        return cannotWrite();
    if (!read)
        return cannotRead(job, file);
    return done;
}

Outcome<Done> drawPreview(const PreviewOptions &options, WarningLines &warnings)
{
    QString jobPath = options.job;
    QTemporaryFile spool(QDir(QDir::tempPath()).filePath(QStringLiteral("velkora-print-XXXXXX.bin")));
    if (options.job == standardStreamName) {
        const Outcome<Done> spooled = spoolStandardInput(spool);
        if (spooled.failed())
            return spooled;
        jobPath = spool.fileName();
    } else {
        QFile file;
        const Outcome<Done> opened = openJob(options.job, file);
        if (opened.failed())
            return opened;
    }
    JobDrawingOptions drawing;
    drawing.look = options.look;
    drawing.maxRows = options.maxRows;
    drawing.warning = [&](const DecodeWarning &warning) { warnings.add(warning); };
    const Outcome<Done> drawn = drawJobFile(jobPath, options.png, drawing);
    if (drawn.failed() && drawn.failure().status() == ExitStatus::Input)
        return drawn.failure().about(inputName(options.job));
    return drawn;
}

Outcome<Done> preview(const PreviewOptions &options)
{
    WarningLines warnings(inputName(options.job));
    const Outcome<Done> previewed = options.asText ? writeText(options.job, warnings) : drawPreview(options, warnings);
    warnings.finish();
    return previewed;
}

} // namespace

void describePreviewCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("JOB"),
                                 QStringLiteral("A job as the printer receives it, for example a file written with "
                                                "--to; - for standard input."));
    parser.addOption({QStringLiteral("png"),
                      QStringLiteral("Where the drawing goes (default: JOB with .png for its suffix); - for "
                                     "standard output."),
                      QStringLiteral("OUT.png")});
    parser.addOption({QStringLiteral("text"), QStringLiteral("Print the job's text to standard output instead.")});
    parser.addOption({QStringLiteral("turn"), QStringLiteral("Turn the strip by 180 degrees, as a reader holds it.")});
    parser.addOption({QStringLiteral("scale"),
                      QStringLiteral("Pixels per dot, each way, from 1 to %1 (default: 1).").arg(largestScale),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("max-rows"),
                      QStringLiteral("The tallest drawing, in pixel rows; a job that would draw taller is refused "
                                     "(default: %1, the most that common PNG readers open; at most %2, the most "
                                     "PNG holds).")
                          .arg(JobDrawingOptions::defaultMaxRows)
                          .arg(PaperPng::largestHeight),
                      QStringLiteral("ROWS"), QString::number(JobDrawingOptions::defaultMaxRows)});
}

Outcome<Done> runPreviewCommand(const QCommandLineParser &parser)
{
    return previewOptions(parser).andThen(preview);
}

} // namespace velkora
