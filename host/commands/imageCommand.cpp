#include "commands.h"

#include "destination.h"
#include "pictureCommand.h"
#include "printThroughPlugin.h"

#include "rereadableInput.h"

namespace velkora {

namespace {

struct ImageOptions
{
    PictureOptions picture;
    PrintOptions print;
};

Outcome<ImageOptions> imageOptions(const QCommandLineParser &parser)
{
    const QStringList files = commandArguments(parser);
    if (files.size() != 1)
        return Failure(ExitStatus::Usage, QStringLiteral("image takes one picture file"));
    const Outcome<PictureOptions> picture = pictureOptions(parser);
    if (picture.failed())
        return picture.failure();
    ImageOptions options;
    options.picture = picture.value();
    options.picture.file = files.first();
    const Outcome<PrintOptions> print = printOptions(parser);
    if (print.failed())
        return print.failure();
    options.print = print.value();
    return options;
}

Outcome<Done> printPicture(const ImageOptions &options)
{
    const Outcome<Done> notItsInput = refuseInputAsDestination({options.picture.file},
                                                               options.print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;
    return printThroughPlugin(
        options.print, [&options](PluginLoader &plugin, QVector<QByteArray> &sendList) -> Outcome<Done> {
            const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = plugin.getSendBuffer();
            if (getSendBuffer.failed())
                return getSendBuffer.failure();

            // libpng and the toolkit's readers open the file by name.
            SpooledInputs spooled;
            const QString &file = options.picture.file;
            const Outcome<QString> path = spooled.path(file);
            if (path.failed())
                return path.failure();
            Outcome<QImage> dots = commandPictureDots(options.picture,
                                                      {file, path.value(), 0, options.print.maxPaperMetres}, false);
            if (dots.failed())
                return dots.failure();
            getSendBuffer.value()(dots.value(), sendList, dots.value().height(), dots.value().width());
            return done;
        });
}

} // namespace

void describeImageCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A picture, in a format the toolkit reads here: %1; - for standard input.")
            .arg(supportedPictureFormats()));
    addPictureOptions(parser);
    addPrintOptions(parser);
}

Outcome<Done> runImageCommand(const QCommandLineParser &parser)
{
    return imageOptions(parser).andThen(printPicture);
}

} // namespace velkora
