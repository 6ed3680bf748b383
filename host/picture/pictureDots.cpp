#include "pictureDots.h"

#include "lightness.h"
#include "pictureInput.h"
#include "pngLightness.h"

namespace velkora {

namespace {

Outcome<QImage> placedDots(LightnessSource &lightness, const PictureOptions &options)
{
    const int pictureWidth = lightness.width();
    // The plug-in sends whole bytes only: a partial last byte is widened with blank paper.
    const int lineWidth = options.center ? dotsPerLine : (pictureWidth + 7) / 8 * 8;
    const int left = options.center ? (dotsPerLine - pictureWidth) / 2 : 0;
    QImage dots = dither(lightness, options.dithering, lineWidth, left);
    if (dots.isNull())
        return Failure(ExitStatus::Memory,
                       QStringLiteral("memory exhausted making the dots of the picture %1 (%2 x %3)")
                           .arg(pictureName(options))
                           .arg(lineWidth)
                           .arg(lightness.height()));
    if (!lightness.error().isEmpty())
        return unreadable(pictureName(options), QStringLiteral("damaged or cut short (%1)").arg(lightness.error()));
    return dots;
}

} // namespace

Outcome<QImage> pictureDots(const PictureOptions &options)
{
    const Outcome<Done> readable = checkPictureFile(options);
    if (readable.failed())
        return readable.failure();
    Outcome<std::unique_ptr<LightnessSource>> png = pngLightness(options);
    if (png.failed())
        return png.failure();
    if (!png.value())
        return toolkitPictureDots(options);
    return placedDots(*png.value(), options);
}

Outcome<QImage> toolkitPictureDots(const PictureOptions &options)
{
    const Outcome<QImage> picture = readPicture(options);
    if (picture.failed())
        return picture.failure();
    LightnessReader lightness(picture.value());
    return placedDots(lightness, options);
}

} // namespace velkora
