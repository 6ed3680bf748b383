#include "commands.h"

#include "delivery/inputAsDestination.h"
#include "pictureCommand.h"
#include "paper/paperLength.h"
#include "paperRows.h"
#include "printThroughPlugin.h"
#include "rereadableInput.h"
#include "support/standardStreams.h"
#include "textCommandOptions.h"
#include "textJob.h"

namespace velkora {

namespace {

struct PrintCommandOptions
{
    QStringList files;
    PictureOptions picture;
    TextReading text;
    PrintOptions print;
};

Outcome<PrintCommandOptions> printCommandOptions(const QCommandLineParser &parser)
{
    PrintCommandOptions options;
    options.files = commandArguments(parser);
    if (options.files.isEmpty())
        return Failure(ExitStatus::Usage, QStringLiteral("print takes one or more files, pictures or text"));
    if (options.files.count(standardStreamName) > 1)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("print reads standard input once: give - once among its files"));
    const Outcome<PictureOptions> picture = pictureOptions(parser);
    if (picture.failed())
        return picture.failure();
    options.picture = picture.value();
    const Outcome<TextReading> text = textReading(parser);
    if (text.failed())
        return text.failure();
    options.text = text.value();
    const Outcome<PrintOptions> print = printOptions(parser);
    if (print.failed())
        return print.failure();
    options.print = print.value();
    return options;
}

// False, with nothing appended, for a file that is no picture at all.
Outcome<bool> appendPicture(PluginLoader &plugin, const PrintCommandOptions &options, const QString &file,
                            const QString &path, QVector<QByteArray> &sendList)
{
    Outcome<QImage> dots = commandPictureDots(options.picture,
                                              {file, path, printer::paperDots(sendList), options.print.maxPaperMetres},
                                              true);
    if (dots.failed())
        return dots.failure();
    if (dots.value().isNull())
        return false;
    const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = plugin.getSendBuffer();
    if (getSendBuffer.failed())
        return getSendBuffer.failure();
    // GetSendBuffer empties the list it fills.
    QVector<QByteArray> pictureJob;
    getSendBuffer.value()(dots.value(), pictureJob, dots.value().height(), dots.value().width());
    sendList += pictureJob;
    return true;
}

Outcome<Done> appendText(PluginLoader &plugin, const PrintCommandOptions &options, const QString &file,
                         TextWarnings &warnings, QVector<QByteArray> &sendList)
{
    const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
    if (printTextData.failed())
        return printTextData.failure();
    const Outcome<QStringList> lines = readTextLines(TextInputOptions{{file}, options.text}, warnings);
    if (lines.failed()) {
        const Failure &failure = lines.failure();
        if (failure.status() != ExitStatus::Input)
            return failure;
        // It was read as text only for want of a picture signature.
        return Failure(failure.status(), failure.message() + QStringLiteral("; nor is it a picture the toolkit reads"));
    }
    printTextData.value()(lines.value(), sendList);
    return done;
}

// Each file's send list after the ones before it; the warnings about the text of all
// of them are counted as one.
Outcome<Done> appendFiles(PluginLoader &plugin, const PrintCommandOptions &options, QVector<QByteArray> &sendList)
{
    TextWarnings warnings;
    // A file's first bytes tell a picture from text, and then it is read from its
    // start: what can be read only once is kept for that, the text too.
    SpooledInputs spooled;
    for (const QString &file : options.files) {
        const Outcome<QString> path = spooled.path(file);
        if (path.failed())
            return path.failure();
        const Outcome<bool> picture = appendPicture(plugin, options, file, path.value(), sendList);
        if (picture.failed())
            return picture.failure();
        const Outcome<Done> appended = picture.value() ? Outcome<Done>(done)
                                                       : appendText(plugin, options, file, warnings, sendList);
        if (appended.failed())
            return appended;
    }
    warnings.finish();
    return done;
}

Outcome<Done> printFiles(const PrintCommandOptions &options)
{
    const Outcome<Done> notItsInput = refuseInputAsDestination(options.files, options.print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;
    return printThroughPlugin(options.print, [&options](PluginLoader &plugin, QVector<QByteArray> &sendList) {
        return appendFiles(plugin, options, sendList);
    });
}

} // namespace

void describePrintCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Pictures and text files, printed in the order given as one job. A "
                                                "file is a picture when it begins as a PNG, GIF or JPEG, or as "
                                                "another format the toolkit reads here (%1) with a header that "
                                                "gives a size, whatever its name; "
                                                "else it is text. - (once) for standard input.")
                                     .arg(supportedPictureFormats()),
                                 QStringLiteral("FILE..."));
    addPictureOptions(parser);
    addTextOptions(parser);
    addPrintOptions(parser);
}

Outcome<Done> runPrintCommand(const QCommandLineParser &parser)
{
    return printCommandOptions(parser).andThen(printFiles);
}

} // namespace velkora
