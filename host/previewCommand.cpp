#include "previewCommand.h"

#include "paperPng.h"

#include <jobReader.h>
#include <paperRenderer.h>
#include <paperText.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

#include <cstdio>

namespace velkora {

namespace {

const int largestScale = 8;

Outcome<QByteArray> readJob(const QString &path)
{
    const bool standardInput = path == QLatin1String("-");
    QFile file(standardInput ? QString() : path);
    const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened)
        return Failure(ExitStatus::input, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QByteArray job = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure(ExitStatus::input, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return job;
}

// receipt.bin gives receipt.png beside it.
QString pngBeside(const QString &job)
{
    const QFileInfo info(job);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
}

void reportWarnings(const QString &job, const QVector<DecodeWarning> &warnings)
{
    QTextStream err(stderr);
    for (const DecodeWarning &warning : warnings)
        err << job << ": offset " << warning.offset << ": " << warning.message << '\n';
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

Failure runPreviewCommand(const QCommandLineParser &parser)
{
    const QStringList jobs = commandArguments(parser);
    if (jobs.size() != 1)
        return Failure(ExitStatus::usage, QStringLiteral("preview takes one job file"));
    const QString job = jobs.first();
    const bool asText = parser.isSet(QStringLiteral("text"));
    if (asText && parser.isSet(QStringLiteral("png")))
        return Failure(ExitStatus::usage, QStringLiteral("--text prints the text instead of a drawing: give --text or --png, not both"));
    if (!asText && !parser.isSet(QStringLiteral("png")) && job == QLatin1String("-"))
        return Failure(ExitStatus::usage, QStringLiteral("a job from standard input needs --png to say where the drawing goes"));
    const QString out = parser.isSet(QStringLiteral("png")) ? parser.value(QStringLiteral("png")) : pngBeside(job);
    if (!asText && job != QLatin1String("-") && QFileInfo(out).absoluteFilePath() == QFileInfo(job).absoluteFilePath())
        return Failure(ExitStatus::usage, QStringLiteral("the drawing would replace the job %1; name another file with --png").arg(job));
    const Outcome<int> scale = integerOption(parser, QStringLiteral("scale"), 1, largestScale);
    if (scale.failed())
        return scale.failure();

    const Outcome<QByteArray> bytes = readJob(job);
    if (bytes.failed())
        return bytes.failure();
    const DecodedJob decoded = decodeJob(bytes.value());
    reportWarnings(job == QLatin1String("-") ? QStringLiteral("standard input") : job, decoded.warnings);

    if (asText) {
        QFile standardOutput;
        const QByteArray text = paperText(decoded.items).toUtf8();
        // Unbuffered, on the descriptor: a failed write shows here, not unseen at exit.
        if (!standardOutput.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered)
            || standardOutput.write(text) != text.size())
            return Failure(ExitStatus::transport,
                           QStringLiteral("cannot write standard output: %1").arg(standardOutput.errorString()));
        return Failure();
    }

    PaperLook look;
    look.scale = scale.value();
    look.turned = parser.isSet(QStringLiteral("turn"));
    const PaperPicture picture = drawPaper(decoded.items, look);
    if (!picture.error.isEmpty())
        return Failure(ExitStatus::input, QStringLiteral("%1: %2").arg(job, picture.error));
    return writePaperPng(picture.image, out);
}

} // namespace velkora
