#ifndef VELKORA_PICTURE_DITHERING_H
#define VELKORA_PICTURE_DITHERING_H

// Pictures turned into the printer's dots: one bit per pixel, QImage::Format_Mono
// (leftmost dot in the most significant bit), a set bit blank paper, as the
// plug-in reads them.

#include "lightness.h"
#include "outcome.h"

#include <QtCore/QString>
#include <QtGui/QImage>

namespace velkora {

struct Dithering
{
    enum Method { FloydSteinberg, Atkinson, Threshold };
    Method method = FloydSteinberg;
    // Pixels at least this light stay blank, with threshold.
    int level = 128;
};

// "floyd-steinberg", "atkinson", "threshold" or "threshold=N" (0 to 255).
Outcome<Dithering> ditheringFromName(const QString &name);

// A line of lineWidth dots (a multiple of 8) per picture row, the picture from dot
// left on and blank paper around it. Null when memory runs out.
QImage dither(const QImage &picture, const Dithering &dithering, int lineWidth, int left);
// The same for a picture read row by row: the rows are read once, on a second thread.
QImage dither(LightnessSource &lightness, const Dithering &dithering, int lineWidth, int left);

} // namespace velkora

#endif
