#ifndef VELKORA_HOST_PICTURE_PICTUREFRAMES_H
#define VELKORA_HOST_PICTURE_PICTUREFRAMES_H

// How many frames a picture file holds: an animated GIF has several, and only the
// first is printed.

#include <QtCore/QString>

namespace velkora {

// 1 for a still picture, and for a file whose reader cannot tell.
int pictureFrameCount(const QString &file);

} // namespace velkora

#endif
