#include "imageCommand.h"

#include "dithering.h"
#include "inputAsDestination.h"
#include "pictureInput.h"
#include "printThroughPlugin.h"

namespace velkora {

namespace {

// The print head's line: 72 bytes of 8 dots.
const int lineDots = 576;
const int defaultMaxPixels = 100 * 1000 * 1000;

} // namespace

void describeImageCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A picture: PNG, JPEG, BMP, GIF or any other the toolkit reads."));
    parser.addOption({QStringLiteral("width"),
                      QStringLiteral("Widest the picture prints, in dots, at most %1 (default: %1).").arg(lineDots),
                      QStringLiteral("DOTS"), QString::number(lineDots)});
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
    addPaperLimitOption(parser);
    addPluginOption(parser);
    addDeliveryOptions(parser);
}

Failure runImageCommand(const QCommandLineParser &parser)
{
    const QStringList files = commandArguments(parser);
    if (files.size() != 1)
        return Failure(ExitStatus::usage, QStringLiteral("image takes one picture file"));
    const Outcome<int> width = integerOption(parser, QStringLiteral("width"), 8, lineDots);
    if (width.failed())
        return width.failure();
    const Outcome<Dithering> dithering = ditheringFromName(parser.value(QStringLiteral("dither")));
    if (dithering.failed())
        return dithering.failure();
    const Outcome<int> maxPixels = integerOption(parser, QStringLiteral("max-pixels"), 1, 2000 * 1000 * 1000);
    if (maxPixels.failed())
        return maxPixels.failure();
    if (const Failure failure = refuseInputAsDestination(files, parser.value(QStringLiteral("to"))))
        return failure;

    return printThroughPlugin(parser, [&](PluginLoader &plugin, QVector<QByteArray> &sendList) -> Failure {
        const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = plugin.getSendBuffer();
        if (getSendBuffer.failed())
            return getSendBuffer.failure();

        Outcome<QImage> picture =
            readPicture(files.first(), width.value(), parser.isSet(QStringLiteral("fit")), maxPixels.value());
        if (picture.failed())
            return picture.failure();
        const int pictureWidth = picture.value().width();
        const int pictureHeight = picture.value().height();
        // The plug-in sends whole bytes only: a partial last byte is widened with blank paper.
        const bool center = parser.isSet(QStringLiteral("center"));
        const int lineWidth = center ? lineDots : (pictureWidth + 7) / 8 * 8;
        const int left = center ? (lineDots - pictureWidth) / 2 : 0;
        QImage dots = dither(picture.value(), dithering.value(), lineWidth, left);
        picture.value() = QImage();
        if (dots.isNull())
            return Failure(ExitStatus::memory, QStringLiteral("memory exhausted making the dots of the picture %1 (%2 x %3)")
                                                   .arg(files.first())
                                                   .arg(lineWidth)
                                                   .arg(pictureHeight));
        getSendBuffer.value()(dots, sendList, dots.height(), dots.width());
        return Failure();
    });
}

} // namespace velkora
