/*
 * Draws a printer's job file as a PNG picture, or prints its text, without a printer. The command
 * line becomes a checked PreviewOptions, and preview then gets a path that can be opened by name,
 * a copy where the job can be read only once. From there either writeText or drawPreview reads
 * that path. Both pass what the decoder complains of to one WarningLines, which preview closes
 * once the reading has ended, whether or not it succeeded. Messages name the job as the user gave
 * it, since the path read may be that of the copy.
 */
#include "commands.h"

#include "options.h"
#include "paperDrawing.h"
#include "paperPng.h"
#include "messageWords.h"
#include "outputFile.h"
#include "standardStreams.h"
#include "terminalInput.h"

#include "rereadableInput.h"

#include "jobReader.h"
#include "paperRenderer.h"
#include "printerBytes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

namespace velkora {

namespace {

// A job's warnings on standard error: the first few, then how many more there were.
// A job of noise has a warning every few bytes.
class WarningLines
{
public:
    // Warnings printed in full before the rest are only counted.
    static constexpr int shown = 10;

    explicit WarningLines(const QString &job) : job(job) {}

    void add(const DecodeWarning &warning);
    // The line that counts those not shown, if any.
    void finish() const;

private:
    const QString job;
    // Counts the warnings not shown as well, because finish needs the total.
    qint64 count = 0;
};

void WarningLines::add(const DecodeWarning &warning)
{
    // The count rises before the test, so the tenth warning is still printed and the eleventh only
    // counted.
    if (++count <= shown)
        QTextStream(stderr) << job << ": offset " << warning.offset << ": " << warning.message << '\n';
}

void WarningLines::finish() const
{
    // With 25 warnings, ten lines were printed and this one tells of 15 more, 25 in all. With ten
    // or fewer it prints nothing.
    if (count > shown)
        QTextStream(stderr) << job << ": " << counted(count - shown, "more warning", "more warnings") << " not shown, "
                            << count << " in all\n";
}

// Both the check of --scale and its help text take the limit from here, so they agree.
const int largestScale = 8;

// Text is gathered up to this size before it is written, so that a job of many small items does
// not cost a write for each one.
const qint64 pieceBytes = 64 * 1024;

// Filled by previewOptions, which refuses --text together with --png.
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
    // completeBaseName drops only the last suffix: till.monday.bin gives till.monday.png. A job
    // that is itself named receipt.png gives its own name back, which previewOptions refuses.
    const QFileInfo info(job);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
}

// Settles what can be judged from the command line alone, so that a wrong option is told before
// the job is opened.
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
    // Standard input has no name or folder from which pngBeside could make a file name.
    if (!options.asText && !pngGiven && fromStandardInput)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("a job from standard input needs --png to say where the drawing goes"));
    // With --text this name is set but not used, which is why the check below leaves --text out.
    options.png = pngGiven ? parser.value(QStringLiteral("png")) : pngBeside(options.job);
    // Absolute paths are compared, so a relative name and the full path of the same file count as
    // equal. It catches a --png that names the job as well as a default name that falls on it.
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
    options.look.asSent = parser.isSet(QStringLiteral("as-sent"));
    options.maxRows = maxRows.value();
    return options;
}

// Takes the job's name apart from the file, whose own name may be that of a copy the user never
// heard of.
Failure cannotRead(const QString &job, const QFile &file)
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(inputName(job), file.errorString()));
}

// The job's text on standard output as it is read from path.
Outcome<Done> writeText(const QString &job, const QString &path, WarningLines &warnings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(job, file);
    // Opened only after the job, so a job that cannot be read fails before the output is touched.
    OutputFile standardOutput(standardStreamName);
    const Outcome<Done> opened = standardOutput.open();
    if (opened.failed())
        return opened;
    QByteArray pending;
    // Keeps the result of the last write to the output file. It is set inside flush and looked at
    // again after the reading, because the item callback can only answer yes or no.
    Outcome<Done> written = done;
    // A console shows the text by its characters; a file or a pipe takes its UTF-8.
    const bool console = isConsole(ConsoleStream::output);
    // Hands over what is pending and empties it, and answers false once a write has failed.
    // Pending text is made of whole items, so the UTF-8 of an item is not split between two calls.
    const auto flush = [&]() {
        if (console)
            writeToConsole(ConsoleStream::output, QString::fromUtf8(pending));
        else
            written = standardOutput.write(pending.constData(), pending.size());
        pending.clear();
        return !written.failed();
    };
    JobReading reading;
    reading.warning = [&](const DecodeWarning &warning) { warnings.add(warning); };
    reading.item = [&](const PaperItem &item) {
        pending += paperTextOf(item).toUtf8();
        // Below 65536 pending bytes this answers true and writes nothing; from there on the answer
        // is that of flush, so a failed write is reported back to readJob as false.
        return pending.size() < pieceBytes || flush();
    };
    const bool read = readJob(file, 0, reading);
    // The last piece is mostly shorter than pieceBytes and still waits here. It goes out even when
    // the reading failed, so the text up to the bad place is not lost.
    if (!written.failed())
        flush();
    // Looked at before the result of readJob, so that a full disk is not blamed on the job.
    if (written.failed())
        return written;
    if (!read)
        return cannotRead(job, file);
    return standardOutput.commit();
}

// Opens the job once just to find out whether it can be read, so that the message carries the
// user's name for it, and then leaves the reading to drawJobFile, which takes a path.
Outcome<Done> drawPreview(const PreviewOptions &options, const QString &path, WarningLines &warnings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(options.job, file);
    file.close();
    JobDrawingOptions drawing;
    drawing.look = options.look;
    drawing.maxRows = options.maxRows;
    drawing.warning = [&](const DecodeWarning &warning) { warnings.add(warning); };
    const Outcome<JobDrawn> drawn = drawJobFile(path, options.png, drawing);
    if (!drawn.failed())
        return done;
    // A failure of the input gets the job's name put to it here, as drawJobFile knows only the
    // path. Other failures, such as those of the output, are not about the job and pass unchanged.
    if (drawn.failure().status() == ExitStatus::Input)
        return drawn.failure().about(inputName(options.job));
    return drawn.failure();
}

Outcome<Done> preview(const PreviewOptions &options)
{
    // The drawing reads the job twice and --text reads it once, both by name: a job
    // that can be read only once (standard input, a pipe, a device) waits in a copy,
    // of no more bytes than a drawing of --max-rows could show (a raster row, the least
    // paper a byte takes, is one row), so that /dev/zero comes to an end too.
    const qint64 maxBytes = options.maxRows * rasterRowCommandSize;
    // Lives until the end of the function, because the path it gives is still read by writeText or
    // drawPreview below.
    SpooledInputs spooled;
    // The limit follows --max-rows: 100 rows allow 100 times rasterRowCommandSize bytes. It is
    // passed for --text too, where no drawing is made.
    const Outcome<QString> path = spooled.path(options.job, maxBytes, [&options](qint64 bytes) {
        return Failure(ExitStatus::Input,
                       QStringLiteral("%1: over %2 bytes, more than a drawing of --max-rows %3 shows at %4 bytes "
                                      "a row")
                           .arg(inputName(options.job))
                           .arg(bytes)
                           .arg(options.maxRows)
                           .arg(rasterRowCommandSize));
    });
    if (path.failed())
        return path.failure();
    WarningLines warnings(inputName(options.job));
    const Outcome<Done> previewed = options.asText ? writeText(options.job, path.value(), warnings)
                                                   : drawPreview(options, path.value(), warnings);
    // Called before the result is returned, so the unshown warnings are counted even when the
    // preview failed.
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
    parser.addOption({QStringLiteral("as-sent"),
                      QStringLiteral("Lay every raster row where it arrives: a picture the plug-in sent stands on "
                                     "its head, as a printer that lays rows in arrival order prints it (default: "
                                     "each picture turned back in its place, as the host meant it).")});
    parser.addOption({QStringLiteral("scale"),
                      QStringLiteral("Pixels per dot, each way, from 1 to %1 (default: 1).").arg(largestScale),
                      QStringLiteral("N"), QStringLiteral("1")});
    // The help text and the default value come from the same constant, so that a change of one
    // cannot leave the other behind.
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
    // A failure of the options goes straight to the caller, and preview does not run.
    return previewOptions(parser).andThen(preview);
}

} // namespace velkora
