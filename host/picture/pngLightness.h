#ifndef VELKORA_HOST_PICTURE_PNGLIGHTNESS_H
#define VELKORA_HOST_PICTURE_PNGLIGHTNESS_H

// A PNG file's lightness decoded row by row, brought to the width it prints at on
// the way.

#include "lightness.h"
#include "pictureOptions.h"
#include "support/outcome.h"

#include <QtCore/QString>

#include <memory>

namespace velkora {

// Null for a file that is no PNG, or an interlaced one, whose rows come only
// with the whole picture: the toolkit reads those. Sizes and limits as readPicture
// has them: a picture they refuse is refused before any row is decoded.
Outcome<std::unique_ptr<LightnessSource>> pngLightness(const PictureOptions &options);

} // namespace velkora

#endif
