#include "pictureDots.h"

#include "pictureInput.h"

namespace velkora {

Outcome<QImage> pictureDots(const PictureOptions &options)
{
    Outcome<QImage> picture = readPicture(options.file, options.width, options.fit);
    if (picture.failed())
        return picture.failure();
    const int pictureWidth = picture.value().width();
    // The plug-in sends whole bytes only: a partial last byte is widened with blank paper.
    const int lineWidth = options.center ? dotsPerLine : (pictureWidth + 7) / 8 * 8;
    const int left = options.center ? (dotsPerLine - pictureWidth) / 2 : 0;
    return dither(picture.value(), options.dithering, lineWidth, left);
}

} // namespace velkora
