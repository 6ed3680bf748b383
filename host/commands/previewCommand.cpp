#include "commands.h"

#include "options.h"
#include "paper/paperDrawing.h"
#include "paper/paperPng.h"
#include "support/standardStreams.h"

#include <jobReader.h>
#include <paperText.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace velkora {

namespace {

const int largestScale = 8;

struct PreviewOptions
{
    QString job;
    // The job's text to standard output, in place of a drawing.
    bool asText = false;
    // Where the drawing goes; "-" is standard output.
    QString png;
    PaperLook look;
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
        return Failure(ExitStatus::Usage, QStringLiteral("--text prints the text instead of a drawing: give --text or --png, not both"));
    if (!options.asText && !pngGiven && fromStandardInput)
        return Failure(ExitStatus::Usage, QStringLiteral("a job from standard input needs --png to say where the drawing goes"));
    options.png = pngGiven ? parser.value(QStringLiteral("png")) : pngBeside(options.job);
    if (!options.asText && !fromStandardInput
        && QFileInfo(options.png).absoluteFilePath() == QFileInfo(options.job).absoluteFilePath())
        return Failure(ExitStatus::Usage, QStringLiteral("the drawing would replace the job %1; name another file with --png").arg(options.job));
    const Outcome<int> scale = integerOption(parser, QStringLiteral("scale"), 1, largestScale);
    if (scale.failed())
        return scale.failure();
    options.look.scale = scale.value();
    options.look.turned = parser.isSet(QStringLiteral("turn"));
    return options;
}

void reportWarnings(const QString &job, const QVector<DecodeWarning> &warnings)
{
    QTextStream err(stderr);
    for (const DecodeWarning &warning : warnings)
        err << job << ": offset " << warning.offset << ": " << warning.message << '\n';
}

Outcome<Done> writeText(const PaperItems &items)
{
    QFile standardOutput;
    const QByteArray text = paperText(items).toUtf8();
    if (!openStandardOutput(standardOutput) || standardOutput.write(text) != text.size())
        return Failure(ExitStatus::Output,
                       QStringLiteral("cannot write standard output: %1").arg(standardOutput.errorString()));
    return done;
}

Outcome<Done> preview(const PreviewOptions &options)
{
    const Outcome<QByteArray> bytes = readInput(options.job);
    if (bytes.failed())
        return bytes.failure();
    const DecodedJob decoded = decodeJob(bytes.value());
    reportWarnings(inputName(options.job), decoded.warnings);

    if (options.asText)
        return writeText(decoded.items);
    const Outcome<QImage> picture = drawnPaper(decoded.items, options.look);
    if (picture.failed())
        return picture.failure().about(options.job);
    return writePaperPng(picture.value(), options.png);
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
    parser.addOption({QStringLiteral("turn"),
                      QStringLiteral("Turn the strip by 180 degrees, as a reader holds it.")});
    parser.addOption({QStringLiteral("scale"),
                      QStringLiteral("Pixels per dot, each way, from 1 to %1 (default: 1).").arg(largestScale),
                      QStringLiteral("N"), QStringLiteral("1")});
}

Outcome<Done> runPreviewCommand(const QCommandLineParser &parser)
{
    return previewOptions(parser).andThen(preview);
}

} // namespace velkora
