/*
 * Picture rows come out as one lightness byte per pixel, top row first, each call moving on by
 * one. One source reads a decoded image, brought to a directly readable format when it is
 * constructed. The other pulls rows from a source it owns, scales each across as it arrives and
 * keeps the unrounded sums in a ring, from which the rows of the new height are weighted.
 */
#include "lightness.h"

#include <algorithm>

namespace velkora {

namespace {

// The colour is made grey first and then blended with white: black at alpha 128 gives (255 * 127 +
// 127) / 255 = 127.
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
    // Widened to a byte per pixel, so that the palette lookup serves these formats too.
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
    // Worked out once per colour, so that a row costs a table lookup per pixel. Entries past the
    // colour table stay 0, black.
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
    // Counts up without a check against the height, so callers ask for at most height() rows.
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

ScaledLightness::Taps ScaledLightness::taps(int sourceSize, int scaledSize)
{
    Taps taps;
    taps.first.reserve(scaledSize + 1);
    const qint64 s = sourceSize;
    const qint64 d = scaledSize;
    // Five pixels made two have a total of 5: the first takes source pixels 0, 1 and 2 with
    // weights 2, 2 and 1, the second takes 2, 3 and 4 with 1, 2 and 2.
    if (d < s) {
        // Pixel i covers [i * s, (i + 1) * s) and source pixel j [j * d, (j + 1) * d),
        // in 1/d of a source pixel.
        taps.total = s;
        for (qint64 i = 0; i < d; ++i) {
            taps.first.append(taps.index.size());
            for (qint64 j = i * s / d; j * d < (i + 1) * s; ++j) {
                taps.index.append(int(j));
                taps.weight.append(std::min((j + 1) * d, (i + 1) * s) - std::max(j * d, i * s));
            }
        }
    } else {
        // Pixel i's centre falls at ((2i + 1) s - d) / 2d source pixels, kept
        // inside the first and last centres.
        taps.total = 2 * d;
        // Two pixels made four have a total of 8: the weights are 8 on pixel 0, then 6 and 2, then
        // 2 and 6, then 8 on pixel 1. Equal sizes give part 0 throughout, a plain copy.
        for (qint64 i = 0; i < d; ++i) {
            taps.first.append(taps.index.size());
            const qint64 at = std::max<qint64>(0, (2 * i + 1) * s - d);
            const qint64 j = at / (2 * d);
            const qint64 part = at % (2 * d);
            taps.index.append(int(j));
            taps.weight.append(2 * d - part);
            if (part > 0 && j + 1 < s) {
                taps.index.append(int(j + 1));
                taps.weight.append(part);
            } else {
                taps.weight.last() = 2 * d;
            }
        }
    }
    // A closing entry, so that first[i + 1] also ends the last pixel's weights.
    taps.first.append(taps.index.size());
    return taps;
}

// The taps read this->source because the parameter of the same name is already moved from and
// null.
ScaledLightness::ScaledLightness(std::unique_ptr<LightnessSource> source, int width, int height)
    : source(std::move(source))
    , scaledWidth(width)
    , scaledHeight(height)
    , across(taps(this->source->width(), width))
    , down(taps(this->source->height(), height))
    , sourceRow(this->source->width())
{
    // The widest span of source rows that one scaled row reads; five rows made two need 0 to 2 and
    // 2 to 4, so three slots.
    for (int i = 0; i < height; ++i)
        ringRows = std::max(ringRows, down.index.at(down.first.at(i + 1) - 1) - down.index.at(down.first.at(i)) + 1);
    ring.resize(ringRows * width);
}

bool ScaledLightness::readSourceRow()
{
    if (!source->readNext(sourceRow.data()))
        return false;
    // Overwrites the row read ringRows earlier, which no later scaled row needs. The sums stay
    // multiplied by across.total, leaving the rounding to readNext.
    qint64 *made = ring.data() + (rowsRead % ringRows) * scaledWidth;
    for (int i = 0; i < scaledWidth; ++i) {
        qint64 sum = 0;
        for (int k = across.first.at(i); k < across.first.at(i + 1); ++k)
            sum += across.weight.at(k) * sourceRow.at(across.index.at(k));
        made[i] = sum;
    }
    ++rowsRead;
    return true;
}

bool ScaledLightness::readNext(uchar *row)
{
    const int firstTap = down.first.at(nextRow);
    const int endTap = down.first.at(nextRow + 1);
    // Reads only what is not yet in the ring: with five rows made two, the first call reads three
    // rows and the second two.
    while (rowsRead <= down.index.at(endTap - 1)) {
        if (!readSourceRow())
            return false;
    }
    const qint64 total = across.total * down.total;
    for (int i = 0; i < scaledWidth; ++i) {
        // Starting at half the total rounds to nearest. The weights add up to the total, so the
        // result cannot pass 255.
        qint64 sum = total / 2;
        for (int k = firstTap; k < endTap; ++k)
            sum += down.weight.at(k) * ring.at((down.index.at(k) % ringRows) * scaledWidth + i);
        row[i] = uchar(sum / total);
    }
    ++nextRow;
    return true;
}

} // namespace velkora
