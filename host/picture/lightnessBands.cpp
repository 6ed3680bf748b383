#include "lightnessBands.h"

#include <algorithm>

namespace velkora {

namespace {

// An even number, so the two rows of a pair share a band.
const int bandRows = 64;
const int bandsInFlight = 4;

} // namespace

LightnessBands::LightnessBands(LightnessSource &source)
    : source(source)
    , width(source.width())
    , height(source.height())
    , bandCount((source.height() + bandRows - 1) / bandRows)
    , buffer(bandsInFlight * bandRows * source.width())
    , bands(buffer.data())
    , emptyBands(bandsInFlight)
{
    filler.reset(QThread::create([this] { fill(); }));
    filler->start();
}

LightnessBands::~LightnessBands()
{
    // Frees the bands still held, so the filler can finish them.
    emptyBands.release(bandsInFlight);
    filler->wait();
}

uchar *LightnessBands::bandStart(int band)
{
    return bands + (band % bandsInFlight) * bandRows * width;
}

void LightnessBands::fill()
{
    bool readable = true;
    for (int band = 0; band < bandCount; ++band) {
        emptyBands.acquire();
        uchar *row = bandStart(band);
        const int end = qMin(height, (band + 1) * bandRows);
        for (int y = band * bandRows; y < end; ++y, row += width) {
            readable = readable && source.readNext(row);
            if (!readable)
                std::fill(row, row + width, uchar(255));
        }
        readyBands.release();
    }
}

const uchar *LightnessBands::row(int y)
{
    const int band = y / bandRows;
    while (currentBand < band) {
        if (currentBand >= 0)
            emptyBands.release();
        readyBands.acquire();
        ++currentBand;
    }
    return bandStart(band) + (y % bandRows) * width;
}

} // namespace velkora
