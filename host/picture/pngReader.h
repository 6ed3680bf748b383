#ifndef VELKORA_HOST_PICTURE_PNGREADER_H
#define VELKORA_HOST_PICTURE_PNGREADER_H

// A PNG file decoded a row at a time with libpng, as the lightness of its pixels on
// white paper: only the row being decoded is held, however long the picture.

#include "lightness.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <memory>

namespace velkora {

struct PngStream;

class PngReader : public LightnessSource
{
public:
    enum Opening { Opened, NotPng, Interlaced, Unreadable };

    // Reads the signature and the header; nothing the size of a row is taken yet.
    explicit PngReader(const QString &file);
    ~PngReader() override;
    PngReader(const PngReader &) = delete;
    PngReader &operator=(const PngReader &) = delete;

    Opening opening() const { return state; }
    // As the header declares it, up to 2^31-1 pixels each way.
    QSize size() const;

    // Sets the rows to eight bits a channel, a palette turned to its colours,
    // transparency to an alpha channel, and takes the row's buffer: only once the size
    // is known to be within the limits. False when the file says no.
    bool begin();

    int width() const override { return size().width(); }
    int height() const override { return size().height(); }
    bool readNext(uchar *row) override;
    // What stopped the reading, in libpng's words.
    QString error() const override;

private:
    std::unique_ptr<PngStream> stream;
    Opening state = Unreadable;
    int channels = 0;
    int rowsLeft = 0;
    QVector<uchar> pixels;
};

} // namespace velkora

#endif
