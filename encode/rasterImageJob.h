#ifndef VELKORA_ENCODE_RASTERIMAGEJOB_H
#define VELKORA_ENCODE_RASTERIMAGEJOB_H

#include <QtCore/QByteArray>
#include <QtCore/QVector>
#include <QtGui/QImage>

namespace velkora {

// Replaces what sendList holds with one raster row command for each of the image's
// first rows scan lines, bottom row first and every row mirrored, then the paper feed
// tail. Each scan line gives its first width / 8 bytes, inverted: a set pixel is
// blank paper. Pixels outside the image print as blank paper. When memory runs out before
// the job is complete, the toolkit's exception passes on and sendList is as it was.
void replaceWithRasterJob(QImage &image, QVector<QByteArray> &sendList, int rows, int width);

} // namespace velkora

#endif
