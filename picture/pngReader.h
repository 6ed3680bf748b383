#ifndef VELKORA_PICTURE_PNGREADER_H
#define VELKORA_PICTURE_PNGREADER_H

// A PNG file decoded a band of rows at a time, as the lightness of its pixels on white
// paper: only that band is held, however long the picture. libpng reads the header;
// the rows of eight bits a sample, not interlaced, are read by PngRows, any other
// kind's a row at a time by libpng.

#include "lightness.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <array>
#include <memory>

namespace velkora {

struct PngStream;
class PngRows;

class PngReader : public LightnessSource
{
public:
    // NotOpened: the system's reason is the error.
    enum Opening { Opened, NotOpened, NotPng, Interlaced, Unreadable };
    // ByLibpng: every row through libpng, the decoding the fast one is held to.
    enum Decoding { Fastest, ByLibpng };

    // Reads the signature and the header; nothing the size of a row is taken yet.
    explicit PngReader(const QString &file, Decoding decoding = Fastest);
    ~PngReader() override;
    PngReader(const PngReader &) = delete;
    PngReader &operator=(const PngReader &) = delete;

    Opening opening() const { return state; }
    // As the header declares it, up to 2^31-1 pixels each way.
    QSize size() const;

    // Takes the buffers of the rows: only once the size is known to be within the
    // limits. Through libpng, the rows are set to eight bits a channel, a palette
    // turned to its colours, transparency to an alpha channel. False when the file
    // says no.
    bool begin();
    // After begin: whether PngRows reads the rows.
    bool readsChunks() const { return chunkRows != nullptr; }

    int width() const override { return size().width(); }
    int height() const override { return size().height(); }
    bool readNext(uchar *row) override;
    // What stopped the reading, in libpng's words.
    QString error() const override;

private:
    // How the samples of a row make its lightness.
    enum Pixels { Grey, GreyKeyed, GreyAlpha, Rgb, RgbKeyed, Rgba, Palette };

    bool beginChunks();
    void lightnessOf(const uchar *at, uchar *row) const;

    std::unique_ptr<PngStream> stream;
    std::unique_ptr<PngRows> chunkRows;
    const Decoding decoding;
    Opening state = Unreadable;
    Pixels pixels = Grey;
    int rowsLeft = 0;
    QVector<uchar> libpngRow;
    // The transparent grey or colour; each palette entry's lightness on white.
    uchar key[3] = {};
    std::array<uchar, 256> paletteLightness{};
};

} // namespace velkora

#endif
