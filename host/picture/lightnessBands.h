#ifndef VELKORA_HOST_PICTURE_LIGHTNESSBANDS_H
#define VELKORA_HOST_PICTURE_LIGHTNESSBANDS_H

// The lightness of a picture's rows, worked out on a second thread a few bands of
// rows ahead of the one that dithers them. Reading a long picture is bound by
// memory and dithering by the processor; side by side, the one hides the other.

#include "lightness.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QVector>

#include <memory>

namespace velkora {

class LightnessBands
{
public:
    explicit LightnessBands(const QImage &picture);
    ~LightnessBands();
    LightnessBands(const LightnessBands &) = delete;
    LightnessBands &operator=(const LightnessBands &) = delete;

    // Rows are asked for in order, top first; a row stays valid until a row of a
    // later band is asked for.
    const uchar *row(int y);

private:
    void fill();
    uchar *bandStart(int band);

    const LightnessReader lightness;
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
