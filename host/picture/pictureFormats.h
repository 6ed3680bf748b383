#ifndef VELKORA_HOST_PICTURE_PICTUREFORMATS_H
#define VELKORA_HOST_PICTURE_PICTUREFORMATS_H

// The picture formats the toolkit here reads, as --help names them.

#include <QtCore/QString>

namespace velkora {

// Lower case, each once, sorted, separated by ", ".
QString supportedPictureFormats();

} // namespace velkora

#endif
