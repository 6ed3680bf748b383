#ifndef VELKORA_ENCODE_BYTETURN_H
#define VELKORA_ENCODE_BYTETURN_H

#include <QtCore/QtGlobal>

namespace velkora {

// A run of packed pixels turned by 180 degrees: to[m] is end[-1 - m] with its bit
// order reversed, then XORed with flip, for m from 0 to count - 1. The rotation and the
// raster job (which inverts with a flip of 0xFF) share it.
void turnBytes(const uchar *end, int count, uchar *to, uchar flip);

} // namespace velkora

#endif
