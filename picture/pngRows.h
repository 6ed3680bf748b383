#ifndef VELKORA_PICTURE_PNGROWS_H
#define VELKORA_PICTURE_PNGROWS_H

// The rows of a PNG of eight bits a sample, not interlaced, read from its image data
// chunks once libpng has read the header: a band of rows inflated in one call and
// unfiltered in place. libpng inflates a row a call, and zlib's fast loop stops short
// of the end of each output buffer, so the tail of every row took its slow loop.
// Every chunk's CRC and the stream's Adler-32 are checked, as libpng checks them.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace velkora {

class PngRows
{
public:
    // The file stands at the length of its first image data chunk. Rows of
    // rowBytes bytes, bytesPerPixel (1 to 4) each pixel.
    PngRows(FILE *file, size_t rowBytes, int bytesPerPixel, int height);
    ~PngRows();
    PngRows(const PngRows &) = delete;
    PngRows &operator=(const PngRows &) = delete;

    // The next row, valid until the next call; null when the file cannot give it,
    // and error() says why. With the last row the file is read to its end.
    const uchar *next();
    // In libpng's words for the same faults.
    QString error() const { return message; }

private:
    bool fail(const QString &why);
    bool readBytes(uchar *to, size_t count);
    bool readChunkHeader();
    bool finishChunk();
    bool nextChunk();
    bool fillInput();
    bool inflateBand(int rows);
    void unfilterBand(int rows);
    bool readEnd();

    FILE *const file;
    const size_t rowBytes;
    const size_t stride;
    const int bytesPerPixel;
    int rowsLeft;
    z_stream stream{};
    bool streamOpen = false;
    bool streamEnded = false;
    // Rows with their filter byte in front: slot 0 the last row of the band before,
    // the band after it.
    std::vector<uchar> band;
    int bandRows = 0;
    int bandFilled = 0;
    int nextInBand = 0;
    std::vector<uchar> input;
    char chunkType[5] = "";
    quint32 chunkLeft = 0;
    uLong crc = 0;
    QString message;
};

} // namespace velkora

#endif
