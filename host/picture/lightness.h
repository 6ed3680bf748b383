#ifndef VELKORA_HOST_PICTURE_LIGHTNESS_H
#define VELKORA_HOST_PICTURE_LIGHTNESS_H

// The lightness of a picture the toolkit has decoded whole.

#include "lightnessSource.h"

#include <QtGui/QImage>

#include <array>

namespace velkora {

// Transparent pixels stand on white paper.
class LightnessReader : public LightnessSource
{
public:
    explicit LightnessReader(const QImage &picture);

    int width() const override;
    int height() const override;
    bool readNext(uchar *row) override;

private:
    QImage image;
    int nextRow = 0;
    std::array<uchar, 256> paletteLightness{};
};

} // namespace velkora

#endif
