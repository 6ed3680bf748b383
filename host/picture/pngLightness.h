#ifndef VELKORA_HOST_PICTURE_PNGLIGHTNESS_H
#define VELKORA_HOST_PICTURE_PNGLIGHTNESS_H

// A PNG file's lightness decoded row by row, brought to the width it prints at on
// the way.

#include "lightnessSource.h"
#include "support/outcome.h"

#include <QtCore/QString>

#include <memory>

namespace velkora {

// Null for a file that is no PNG, or an interlaced one, whose rows come only
// with the whole picture: the toolkit reads those. Sizes as readPicture gives
// them; a picture over maxPixels is refused before any row is decoded.
Outcome<std::unique_ptr<LightnessSource>> pngLightness(const QString &file, int width, bool fit, qint64 maxPixels);

} // namespace velkora

#endif
