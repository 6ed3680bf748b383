#ifndef VELKORA_HOST_PICTURE_PICTUREDOTS_H
#define VELKORA_HOST_PICTURE_PICTUREDOTS_H

// A picture file turned into the dots the plug-in sends: read, scaled, placed on
// the line and dithered.

#include "pictureOptions.h"
#include "support/outcome.h"

#include <QtGui/QImage>

namespace velkora {

// The decoded picture is gone by the time this returns: only the one-bit image is held.
Outcome<QImage> pictureDots(const PictureOptions &options);

} // namespace velkora

#endif
