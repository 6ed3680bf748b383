#include "imageCommand.h"

#include "dithering.h"
#include "pictureInput.h"
#include "printThroughPlugin.h"

namespace velkora {

namespace {

// The print head's line: 72 bytes of 8 dots.
const int lineDots = 576;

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

    return printThroughPlugin(parser, [&](PluginLoader &plugin, QVector<QByteArray> &sendList) -> Failure {
        const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = plugin.getSendBuffer();
        if (getSendBuffer.failed())
            return getSendBuffer.failure();

        Outcome<QImage> picture = readPicture(files.first(), width.value(), parser.isSet(QStringLiteral("fit")));
        if (picture.failed())
            return picture.failure();
        const int pictureWidth = picture.value().width();
        // The plug-in sends whole bytes only: a partial last byte is widened with blank paper.
        const bool center = parser.isSet(QStringLiteral("center"));
        const int lineWidth = center ? lineDots : (pictureWidth + 7) / 8 * 8;
        const int left = center ? (lineDots - pictureWidth) / 2 : 0;
        QImage dots = dither(picture.value(), dithering.value(), lineWidth, left);
        picture.value() = QImage();
        getSendBuffer.value()(dots, sendList, dots.height(), dots.width());
        return Failure();
    });
}

} // namespace velkora
