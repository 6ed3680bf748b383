#include "commands.h"

#include "delivery/inputAsDestination.h"
#include "picture/pictureDots.h"
#include "printThroughPlugin.h"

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
    ImageOptions options;
    options.picture.file = files.first();
    const Outcome<int> width = integerOption(parser, QStringLiteral("width"), 8, dotsPerLine);
    if (width.failed())
        return width.failure();
    options.picture.width = width.value();
    const Outcome<Dithering> dithering = ditheringFromName(parser.value(QStringLiteral("dither")));
    if (dithering.failed())
        return dithering.failure();
    options.picture.dithering = dithering.value();
    options.picture.fit = parser.isSet(QStringLiteral("fit"));
    options.picture.center = parser.isSet(QStringLiteral("center"));
    const Outcome<int> maxPixels = integerOption(parser, QStringLiteral("max-pixels"), 1, 2000 * 1000 * 1000);
    if (maxPixels.failed())
        return maxPixels.failure();
    options.picture.maxPixels = maxPixels.value();
    const Outcome<PrintOptions> print = printOptions(parser);
    if (print.failed())
        return print.failure();
    options.print = print.value();
    return options;
}

Outcome<Done> printPicture(const ImageOptions &options)
{
    const Outcome<Done> notItsInput = refuseInputAsDestination({options.picture.file}, options.print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;
    return printThroughPlugin(options.print, [&options](PluginLoader &plugin, QVector<QByteArray> &sendList) -> Outcome<Done> {
        const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = plugin.getSendBuffer();
        if (getSendBuffer.failed())
            return getSendBuffer.failure();

        Outcome<QImage> dots = pictureDots(options.picture);
        if (dots.failed())
            return dots.failure();
        getSendBuffer.value()(dots.value(), sendList, dots.value().height(), dots.value().width());
        return done;
    });
}

} // namespace

void describeImageCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A picture: PNG, JPEG, BMP, GIF or any other the toolkit reads."));
    parser.addOption({QStringLiteral("width"),
                      QStringLiteral("Widest the picture prints, in dots, at most %1 (default: %1).").arg(dotsPerLine),
                      QStringLiteral("DOTS"), QString::number(dotsPerLine)});
    parser.addOption({QStringLiteral("fit"), QStringLiteral("Scale a narrower picture up to the width too.")});
    parser.addOption({QStringLiteral("dither"),
                      QStringLiteral("floyd-steinberg (default), atkinson, or threshold[=N] (N from 0 to 255, "
                                     "default 128: pixels at least that light stay blank)."),
                      QStringLiteral("METHOD"), QStringLiteral("floyd-steinberg")});
    parser.addOption({QStringLiteral("center"), QStringLiteral("Print a narrower picture in the middle of the line.")});
    parser.addOption({QStringLiteral("max-pixels"),
                      QStringLiteral("The most pixels a picture may have, as its file declares it and as it prints; "
                                     "a larger one is refused before it is decoded (default: %1).")
                          .arg(defaultMaxPixels),
                      QStringLiteral("N"), QString::number(defaultMaxPixels)});
    addPrintOptions(parser);
}

Outcome<Done> runImageCommand(const QCommandLineParser &parser)
{
    return imageOptions(parser).andThen(printPicture);
}

} // namespace velkora
