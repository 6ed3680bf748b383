#ifndef VELKORA_HOST_PICTURE_PICTURESIZELIMIT_H
#define VELKORA_HOST_PICTURE_PICTURESIZELIMIT_H

// A picture's size as its file declares it, held to a limit before anything is
// decoded: a few kilobytes of PNG can declare ten gigapixels.

#include "pictureOptions.h"
#include "support/outcome.h"

#include <QtCore/QSize>
#include <QtCore/QString>

namespace velkora {

// In 64 bits: a tall, narrow picture scaled up to the line outgrows an int.
struct PrintedSize
{
    qint64 width = 0;
    qint64 height = 0;
};

// Wider than width: scaled down to it; narrower: kept, or with fit scaled up to it.
// The proportions stay, and a picture never shrinks to nothing.
PrintedSize printedSize(const QSize &declared, int width, bool fit);

// The input failure for a picture over maxPixels, as declared or as it prints; then
// what checkRows (if any) says of the rows it prints.
Outcome<Done> checkPictureSize(const QString &file, const QSize &declared, const PrintedSize &printed, qint64 maxPixels,
                               const PrintedRowsCheck &checkRows = {});

} // namespace velkora

#endif
