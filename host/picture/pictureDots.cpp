#include "pictureDots.h"

#include "pictureInput.h"

namespace velkora {

Outcome<QImage> pictureDots(const PictureOptions &options)
{
    Outcome<QImage> picture = readPicture(options.file, options.width, options.fit, options.maxPixels);
    if (picture.failed())
        return picture.failure();
    const int pictureWidth = picture.value().width();
    const int pictureHeight = picture.value().height();
    // The plug-in sends whole bytes only: a partial last byte is widened with blank paper.
    const int lineWidth = options.center ? dotsPerLine : (pictureWidth + 7) / 8 * 8;
    const int left = options.center ? (dotsPerLine - pictureWidth) / 2 : 0;
    QImage dots = dither(picture.value(), options.dithering, lineWidth, left);
    if (dots.isNull())
        return Failure(ExitStatus::Memory, QStringLiteral("memory exhausted making the dots of the picture %1 (%2 x %3)")
                                               .arg(options.file)
                                               .arg(lineWidth)
                                               .arg(pictureHeight));
    return dots;
}

} // namespace velkora
