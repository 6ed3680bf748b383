#ifndef VELKORA_TESTS_CORNERPICTURE_H
#define VELKORA_TESTS_CORNERPICTURE_H

// A picture with ink only in its top-left corner, and where a drawing of the paper has
// ink: what shows which way up a drawing lays a picture.

#include <QtCore/QRect>
#include <QtGui/QImage>

namespace cornerPicture {

const int width = 200;
const int height = 100;
const int corner = 10;

// width x height, white but for a black corner x corner square at the top left.
inline QImage picture()
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < corner; ++y)
        for (int x = 0; x < corner; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// The ink where a drawing of the paper shows the square: upright at the top left; as
// sent (the plug-in turned the picture by 180 degrees and put its bytes at the end of
// each 576-dot row) at the bottom right of the picture's rows.
inline QRect ink(bool asSent)
{
    return asSent ? QRect(576 - corner, height - corner, corner, corner) : QRect(0, 0, corner, corner);
}

// Pixels of the paper's first rows rows that are dark outside ink or light inside it.
inline int pixelsUnlike(const QImage &paper, const QRect &ink, int rows)
{
    int unlike = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < paper.width(); ++x)
            unlike += (qGray(paper.pixel(x, y)) < 128) != ink.contains(x, y);
    return unlike;
}

} // namespace cornerPicture

#endif
