#ifndef VELKORA_HOST_PICTURE_SCALEDLIGHTNESS_H
#define VELKORA_HOST_PICTURE_SCALEDLIGHTNESS_H

// A picture's lightness scaled as its rows come, holding only the rows that the
// row being made reads. Each direction on its own: made smaller, every pixel the
// average of the area it covers; made larger, the straight line between the two
// nearest pixel centres. Worked out in whole numbers and rounded once, so each
// pixel is the filter's exact value to the nearest level.

#include "lightnessSource.h"

#include <QtCore/QVector>

#include <memory>

namespace velkora {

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
