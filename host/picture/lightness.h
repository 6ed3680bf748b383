#ifndef VELKORA_HOST_PICTURE_LIGHTNESS_H
#define VELKORA_HOST_PICTURE_LIGHTNESS_H

// How light each pixel of a picture prints, 0 (black) to 255 (paper), row by row.

#include <QtGui/QImage>

#include <array>

namespace velkora {

class LightnessReader
{
public:
    explicit LightnessReader(const QImage &picture);

    // Fills row[0] to row[width - 1] for picture row y. Transparent pixels stand
    // on white paper.
    void read(int y, uchar *row) const;

private:
    QImage image;
    std::array<uchar, 256> paletteLightness{};
};

} // namespace velkora

#endif
