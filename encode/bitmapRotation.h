#ifndef VELKORA_ENCODE_BITMAPROTATION_H
#define VELKORA_ENCODE_BITMAPROTATION_H

#include <QtCore/QByteArray>

namespace velkora {

// The size of a packed bitmap of rows x bytesPerRow bytes: 0 when either is 0 or less.
// A bitmap too large for one byte array raises the toolkit's out-of-memory exception.
int packedBitmapSize(int rows, int bytesPerRow);

// The turn of a whole bitmap; the raster job makes the same bytes a row at a time,
// without a copy of the picture (see rasterImageJob.cpp), and does not call it.
// A packed bitmap turned by 180 degrees: byte m of the result is byte N - 1 - m of
// source with its bit order reversed, N = packedBitmapSize(rows, bytesPerRow). Bytes of
// source beyond N are not read; bytes missing from a shorter source count as 0x00.
QByteArray rotateBitmap180(const QByteArray &source, int rows, int bytesPerRow);

} // namespace velkora

#endif
