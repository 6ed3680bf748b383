#include "lightness.h"

#include "colourLightness.h"

#include <algorithm>

namespace velkora {

namespace {

inline uchar pixelOnWhite(QRgb pixel)
{
    return onWhite(luma(uint(qRed(pixel)), uint(qGreen(pixel)), uint(qBlue(pixel))), uint(qAlpha(pixel)));
}

// The formats read directly; any other is converted once on the way in.
QImage readable(const QImage &picture)
{
    switch (picture.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return picture;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return picture.convertToFormat(QImage::Format_Indexed8);
    default:
        return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}

} // namespace

LightnessReader::LightnessReader(const QImage &picture) : image(readable(picture))
{
    const QVector<QRgb> colors = image.colorTable();
    for (int i = 0; i < colors.size() && i < int(paletteLightness.size()); ++i)
        paletteLightness[size_t(i)] = pixelOnWhite(colors.at(i));
}

int LightnessReader::width() const
{
    return image.width();
}

int LightnessReader::height() const
{
    return image.height();
}

bool LightnessReader::readNext(uchar *row)
{
    const int width = image.width();
    const uchar *line = image.constScanLine(nextRow++);
    const QRgb *pixels = reinterpret_cast<const QRgb *>(line);
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        std::copy(line, line + width, row);
        break;
    case QImage::Format_Indexed8:
        for (int x = 0; x < width; ++x)
            row[x] = paletteLightness[line[x]];
        break;
    case QImage::Format_RGB32:
        for (int x = 0; x < width; ++x)
            row[x] = uchar(luma(uint(qRed(pixels[x])), uint(qGreen(pixels[x])), uint(qBlue(pixels[x]))));
        break;
    case QImage::Format_ARGB32:
        for (int x = 0; x < width; ++x)
            row[x] = pixelOnWhite(pixels[x]);
        break;
    default:
        // Premultiplied: the colour is already scaled by alpha, so white shows
        // through by what alpha leaves.
        for (int x = 0; x < width; ++x)
            row[x] = uchar(luma(uint(qRed(pixels[x])), uint(qGreen(pixels[x])), uint(qBlue(pixels[x]))) + 255u
                           - uint(qAlpha(pixels[x])));
        break;
    }
    return true;
}

} // namespace velkora
