#ifndef VELKORA_HOST_PICTURE_LIGHTNESSBANDS_H
#define VELKORA_HOST_PICTURE_LIGHTNESSBANDS_H

// The lightness of a picture's rows, worked out on a second thread a few bands of
// rows ahead of the one that dithers them. Reading a long picture is bound by
// memory or by decoding, and dithering by the processor; side by side, the one
// hides the other.

#include "lightnessSource.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QVector>

#include <memory>

namespace velkora {

class LightnessBands
{
public:
    // The source is read on the second thread until this is gone. Rows it cannot
    // give come as blank paper.
    explicit LightnessBands(LightnessSource &source);
    ~LightnessBands();
    LightnessBands(const LightnessBands &) = delete;
    LightnessBands &operator=(const LightnessBands &) = delete;

    // Rows are asked for in order, top first; a row stays valid until a row of a
    // later band is asked for.
    const uchar *row(int y);

private:
    void fill();
    uchar *bandStart(int band);

    LightnessSource &source;
    const int width;
    const int height;
    const int bandCount;
    QVector<uchar> buffer;
    // Taken once: both threads work in it, on bands of their own.
    uchar *const bands;
    QSemaphore emptyBands;
    QSemaphore readyBands;
    int currentBand = -1;
    std::unique_ptr<QThread> filler;
};

} // namespace velkora

#endif
