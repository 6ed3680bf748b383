#ifndef VELKORA_HOST_PICTURE_PICTUREINPUT_H
#define VELKORA_HOST_PICTURE_PICTUREINPUT_H

// A picture file read and brought to the width it prints at.

#include "pictureOptions.h"
#include "support/outcome.h"

#include <QtCore/QString>
#include <QtGui/QImage>

namespace velkora {

// The input failure for a picture that cannot be read, and why.
Failure unreadable(const QString &file, const QString &why);

// The name a picture's messages give it.
QString pictureName(const PictureOptions &options);

// A folder or an empty file is refused before a reader opens it.
Outcome<Done> checkPictureFile(const PictureOptions &options);

// Decoded whole by the toolkit, any format it reads, turned as its EXIF orientation says (of an animation, the first
// frame). Pictures wider than width dots are scaled down to it; narrower ones keep their size unless fit asks for them
// to be scaled up to width. A picture of more than maxPixels, as its file declares it or as it prints, or whose rows
// checkRows refuses, is refused before decoding.
Outcome<QImage> readPicture(const PictureOptions &options);

} // namespace velkora

#endif
