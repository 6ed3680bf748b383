#ifndef VELKORA_TESTS_PHOTOPNG_H
#define VELKORA_TESTS_PHOTOPNG_H

// A long photo-like PNG written a row at a time: gradients under noise, so that it
// stays near its raw size compressed, as a photograph does. Of one kind: grey, grey
// with alpha, a palette of 256 colours, RGB or RGBA; 8 bits a channel.

#include <QtCore/QString>

enum class PhotoKind { Grey, GreyAlpha, Palette, Rgb, Rgba };

// By the names the picture benchmark takes: grey, grey-alpha, palette, rgb, rgba.
bool photoKindFromName(const char *name, PhotoKind &kind);

bool writePhotoPng(const QString &file, int width, int height, PhotoKind kind = PhotoKind::Rgb);

#endif
