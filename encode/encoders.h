#ifndef VELKORA_ENCODE_ENCODERS_H
#define VELKORA_ENCODE_ENCODERS_H

// The module's encoders: the commands a text's lines and a raster image go out as, and
// the 180-degree turn of packed pixels both the raster job and the whole bitmap's
// rotation take.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>
#include <QtGui/QImage>

namespace velkora {

// The bytes one text line goes out as: its GBK encoding up to the first zero byte,
// through the toolkit's 8-bit strings and back.
QByteArray lineChunk(const QString &line);

// Appends a line chunk and a line break chunk for every line, after what sendList holds.
void appendTextLines(const QStringList &lines, QVector<QByteArray> &sendList);

// Replaces what sendList holds with one raster row command for each of the image's
// first rows scan lines, bottom row first and every row mirrored, then the paper feed
// tail. Each scan line gives its first width / 8 bytes, inverted: a set pixel is
// blank paper. Pixels outside the image print as blank paper. When memory runs out before
// the job is complete, the toolkit's exception passes on and sendList is as it was.
void replaceWithRasterJob(QImage &image, QVector<QByteArray> &sendList, int rows, int width);

// A run of packed pixels turned by 180 degrees: to[m] is end[-1 - m] with its bit
// order reversed, then XORed with flip, for m from 0 to count - 1. The rotation and the
// raster job (which inverts with a flip of 0xFF) share it.
void turnBytes(const uchar *end, int count, uchar *to, uchar flip);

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
