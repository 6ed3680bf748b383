#ifndef VELKORA_PICTURE_LIGHTNESS_H
#define VELKORA_PICTURE_LIGHTNESS_H

// How light each pixel of a picture prints, 0 (black) to 255 (paper), handed over a row
// at a time from the top, so that a long picture need not be held whole: the lightness
// of one colour, the same for every way a picture is read; of a picture the toolkit has
// decoded whole; and of a picture scaled as its rows come.

#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>
#include <QtGui/QImage>

#include <array>
#include <memory>

namespace velkora {

// ITU-R BT.601 weights in 1/256: how bright the eye sees each primary.
inline uint luma(uint red, uint green, uint blue)
{
    return (red * 77 + green * 150 + blue * 29 + 128) / 256;
}

// A pixel of that alpha (not premultiplied) standing on white paper.
inline uchar onWhite(uint lightness, uint alpha)
{
    return uchar(alpha == 255 ? lightness : (lightness * alpha + 255 * (255 - alpha) + 127) / 255);
}

class LightnessSource
{
public:
    virtual ~LightnessSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Fills row[0] to row[width() - 1] with the next row; false when the picture
    // cannot give it, and error() says why.
    virtual bool readNext(uchar *row) = 0;
    virtual QString error() const { return {}; }
};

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

// A picture's lightness scaled as its rows come, holding only the rows that the
// row being made reads. Each direction on its own: made smaller, every pixel the
// average of the area it covers; made larger, the straight line between the two
// nearest pixel centres. Worked out in whole numbers and rounded once, so each
// pixel is the filter's exact value to the nearest level.
class ScaledLightness : public LightnessSource
{
public:
    ScaledLightness(std::unique_ptr<LightnessSource> source, int width, int height);

    int width() const override { return scaledWidth; }
    int height() const override { return scaledHeight; }
    bool readNext(uchar *row) override;
    QString error() const override { return source->error(); }

    // Which source pixels make each pixel along one direction, and by how much.
    struct Taps
    {
        // Pixel i is made of weights first[i] to first[i + 1] - 1, the one at k for
        // source pixel index[k]; they add up to total.
        QVector<int> first;
        QVector<int> index;
        QVector<qint64> weight;
        qint64 total = 1;
    };
    static Taps taps(int sourceSize, int scaledSize);

private:
    bool readSourceRow();

    const std::unique_ptr<LightnessSource> source;
    const int scaledWidth;
    const int scaledHeight;
    const Taps across;
    const Taps down;
    // Source rows already made to the new width, in turn.
    int ringRows = 0;
    QVector<qint64> ring;
    QVector<uchar> sourceRow;
    int rowsRead = 0;
    int nextRow = 0;
};

} // namespace velkora

#endif
