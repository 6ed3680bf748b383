#include "previewCommand.h"

#include "jobDrawing.h"
#include "paperPng.h"
#include "warningLines.h"

#include <jobReader.h>
#include <paperText.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <cstdio>

namespace velkora {

namespace {

const int largestScale = 8;

const qint64 pieceBytes = 64 * 1024;

QString nameOf(const QString &job)
{
    return job == QLatin1String("-") ? QStringLiteral("standard input") : job;
}

Failure cannotRead(const QString &job, const QFile &file)
{
    return Failure(ExitStatus::input, QStringLiteral("cannot read %1: %2").arg(nameOf(job), file.errorString()));
}

Failure openJob(const QString &job, QFile &file)
{
    if (job != QLatin1String("-"))
        file.setFileName(job);
    const bool opened = job == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    return opened ? Failure() : cannotRead(job, file);
}

// The drawing reads the job twice, so a job from standard input waits in a file.
Failure spoolStandardInput(QTemporaryFile &spool)
{
    QFile in;
    if (const Failure failure = openJob(QStringLiteral("-"), in))
        return failure;
    const auto cannotKeep = [&]() {
        return Failure(ExitStatus::output, QStringLiteral("cannot keep standard input in %1: %2")
                                               .arg(spool.fileName(), spool.errorString()));
    };
    if (!spool.open())
        return cannotKeep();
    QByteArray piece(int(pieceBytes), Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(piece.data(), pieceBytes);
        if (got < 0)
            return cannotRead(QStringLiteral("-"), in);
        if (got == 0)
            break;
        if (spool.write(piece.constData(), got) != got)
            return cannotKeep();
    }
    return spool.flush() ? Failure() : cannotKeep();
}

// The job's text on standard output as it is read.
Failure printText(const QString &job, WarningLines &warnings)
{
    QFile file;
    if (const Failure failure = openJob(job, file))
        return failure;
    QFile standardOutput;
    const auto cannotWrite = [&]() {
        return Failure(ExitStatus::output, QStringLiteral("cannot write standard output: %1").arg(standardOutput.errorString()));
    };
    // Unbuffered, on the descriptor: a failed write shows here, not unseen at exit.
    if (!standardOutput.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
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
    return read ? Failure() : cannotRead(job, file);
}

// receipt.bin gives receipt.png beside it.
QString pngBeside(const QString &job)
{
    const QFileInfo info(job);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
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
    parser.addOption({QStringLiteral("max-rows"),
                      QStringLiteral("The tallest drawing, in pixel rows; a job that would draw taller is refused "
                                     "(default: %1, the most that common PNG readers open; at most %2, the most "
                                     "PNG holds).").arg(JobDrawingOptions().maxRows).arg(PaperPng::largestHeight),
                      QStringLiteral("ROWS"), QString::number(JobDrawingOptions().maxRows)});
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
    const Outcome<int> maxRows = integerOption(parser, QStringLiteral("max-rows"), 1, int(PaperPng::largestHeight));
    if (maxRows.failed())
        return maxRows.failure();

    WarningLines warnings(nameOf(job));
    if (asText) {
        const Failure failure = printText(job, warnings);
        warnings.finish();
        return failure;
    }

    QString jobPath = job;
    QTemporaryFile spool(QDir(QDir::tempPath()).filePath(QStringLiteral("velkora-print-XXXXXX.bin")));
    if (job == QLatin1String("-")) {
        if (const Failure failure = spoolStandardInput(spool))
            return failure;
        jobPath = spool.fileName();
    } else {
        QFile file;
        if (const Failure failure = openJob(job, file))
            return failure;
    }
    JobDrawingOptions options;
    options.look.scale = scale.value();
    options.look.turned = parser.isSet(QStringLiteral("turn"));
    options.maxRows = maxRows.value();
    options.warning = [&](const DecodeWarning &warning) { warnings.add(warning); };
    const Failure drawn = drawJobFile(jobPath, out, options);
    warnings.finish();
    if (drawn.status() == ExitStatus::input)
        return Failure(ExitStatus::input, QStringLiteral("%1: %2").arg(nameOf(job), drawn.message()));
    return drawn;
}

} // namespace velkora
