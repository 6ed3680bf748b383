#ifndef VELKORA_PICTURE_PICTUREDOTS_H
#define VELKORA_PICTURE_PICTUREDOTS_H

// A picture file turned into the dots the plug-in sends: read, scaled, placed on the
// line and dithered.

#include "pictureFile.h"
#include "outcome.h"

#include <QtGui/QImage>

namespace velkora {

// Of a file opened (see PictureFile::open). Only the one-bit image is held by the time
// this returns. A PNG is decoded, scaled and dithered a few rows at a time, so no more
// of it is ever held; other pictures are decoded whole by the toolkit first.
Outcome<QImage> pictureDots(PictureFile &file);

// The file opened, then its dots.
Outcome<QImage> pictureDots(const PictureOptions &options);

// Any picture decoded whole by the toolkit, a PNG too.
Outcome<QImage> toolkitPictureDots(const PictureOptions &options);

} // namespace velkora

#endif
