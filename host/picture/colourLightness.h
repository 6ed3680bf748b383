#ifndef VELKORA_HOST_PICTURE_COLOURLIGHTNESS_H
#define VELKORA_HOST_PICTURE_COLOURLIGHTNESS_H

// The lightness of one colour, the same for every way a picture is read.

#include <QtCore/QtGlobal>

namespace velkora {

// ITU-R BT.601 weights in 1/256: how bright the eye sees each primary.
inline uint luma(uint red, uint green, uint blue)
{
    return (red * 77 + green * 150 + blue * 29 + 128) / 256;
}

// A pixel of that alpha (not premultiplied) standing on white paper.
inline uchar onWhite(uint lightness, uint alpha)
{
    return uchar(alpha == 255 ? lightness : (lightness * alpha + 255 * (255 - alpha) + 127) / 255);
}

} // namespace velkora

#endif
