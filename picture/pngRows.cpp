#include "pngRows.h"

#include <QtCore/QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace velkora {

namespace {

// About 128 KiB of rows a call: zlib's slow loop then takes a few hundred bytes of it.
const size_t bandBytes = 1 << 17;
const size_t inputBytes = 1 << 16;
// What one inflate call is given to fill; zlib counts in 32 bits.
const size_t mostOutput = 1 << 30;

bool isChunk(const char *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

// A lower-case first letter: a chunk a reader may drop.
bool ancillary(const char *type)
{
    return (type[0] & 0x20) != 0;
}

// The five filters, each row against the one above it (zeros above the first and to
// the left of the first pixel), a pixel at a time: the pixel to the left is kept in
// locals, not read back from the row, which takes the average filter a third of the time.
template <int Bpp>
void sub(uchar *row, size_t count)
{
    uchar left[Bpp] = {};
    for (size_t x = 0; x < count; x += Bpp)
        for (int k = 0; k < Bpp; ++k)
            row[x + k] = left[k] = uchar(row[x + k] + left[k]);
}

void up(uchar *row, const uchar *above, size_t count)
{
    for (size_t x = 0; x < count; ++x)
        row[x] = uchar(row[x] + above[x]);
}

template <int Bpp>
void average(uchar *row, const uchar *above, size_t count)
{
    uchar left[Bpp] = {};
    for (size_t x = 0; x < count; x += Bpp)
        for (int k = 0; k < Bpp; ++k)
            row[x + k] = left[k] = uchar(row[x + k] + ((left[k] + above[x + k]) >> 1));
}

inline uchar paethPredictor(int left, int above, int aboveLeft)
{
    const int toLeft = std::abs(above - aboveLeft);
    const int toAbove = std::abs(left - aboveLeft);
    const int toAboveLeft = std::abs(left + above - 2 * aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return uchar(left);
    return uchar(toAbove <= toAboveLeft ? above : aboveLeft);
}

template <int Bpp>
void paeth(uchar *row, const uchar *above, size_t count)
{
    uchar left[Bpp] = {};
    uchar aboveLeft[Bpp] = {};
    for (size_t x = 0; x < count; x += Bpp)
        for (int k = 0; k < Bpp; ++k) {
            row[x + k] = left[k] = uchar(row[x + k] + paethPredictor(left[k], above[x + k], aboveLeft[k]));
            aboveLeft[k] = above[x + k];
        }
}

template <int Bpp>
bool unfilter(uchar filter, uchar *row, const uchar *above, size_t count)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        sub<Bpp>(row, count);
        return true;
    case 2:
        up(row, above, count);
        return true;
    case 3:
        average<Bpp>(row, above, count);
        return true;
    case 4:
        paeth<Bpp>(row, above, count);
        return true;
    default:
        return false;
    }
}

bool unfilterRow(int bytesPerPixel, uchar filter, uchar *row, const uchar *above, size_t count)
{
    switch (bytesPerPixel) {
    case 1:
        return unfilter<1>(filter, row, above, count);
    case 2:
        return unfilter<2>(filter, row, above, count);
    case 3:
        return unfilter<3>(filter, row, above, count);
    default:
        return unfilter<4>(filter, row, above, count);
    }
}

} // namespace

PngRows::PngRows(FILE *file, size_t rowBytes, int bytesPerPixel, int height)
    : file(file)
    , rowBytes(rowBytes)
    , stride(rowBytes + 1)
    , bytesPerPixel(bytesPerPixel)
    , rowsLeft(height)
    , bandRows(int(std::clamp<size_t>(bandBytes / stride, 1, size_t(std::max(1, height)))))
{
}

PngRows::~PngRows()
{
    if (streamOpen)
        inflateEnd(&stream);
}

bool PngRows::fail(const QString &why)
{
    if (message.isEmpty())
        message = why;
    return false;
}

bool PngRows::readBytes(uchar *to, size_t count)
{
    return std::fread(to, 1, count, file) == count || fail(QStringLiteral("Read Error"));
}

bool PngRows::readChunkHeader()
{
    uchar header[8];
    if (!readBytes(header, sizeof header))
        return false;
    const quint32 length = qFromBigEndian<quint32>(header);
    if (length > 0x7FFFFFFFu)
        return fail(QStringLiteral("PNG unsigned integer out of range"));
    for (int i = 4; i < 8; ++i) {
        const uchar letter = header[i] | 0x20;
        if (letter < 'a' || letter > 'z')
            return fail(QStringLiteral("invalid chunk type"));
    }
    std::memcpy(chunkType, header + 4, 4);
    chunkLeft = length;
    crc = crc32(0, header + 4, 4);
    return true;
}

bool PngRows::finishChunk()
{
    while (chunkLeft > 0) {
        const size_t piece = std::min<size_t>(chunkLeft, input.size());
        if (!readBytes(input.data(), piece))
            return false;
        crc = crc32(crc, input.data(), uInt(piece));
        chunkLeft -= quint32(piece);
    }
    uchar stored[4];
    if (!readBytes(stored, sizeof stored))
        return false;
    // As libpng does, an ancillary chunk that fails its CRC is dropped, not the picture.
    if (qFromBigEndian<quint32>(stored) != crc && !ancillary(chunkType))
        return fail(QStringLiteral("%1: CRC error").arg(QLatin1String(chunkType)));
    return true;
}

bool PngRows::nextChunk()
{
    return finishChunk() && readChunkHeader();
}

bool PngRows::fillInput()
{
    while (chunkLeft == 0) {
        if (!nextChunk())
            return false;
        if (!isChunk(chunkType, "IDAT"))
            return fail(QStringLiteral("Not enough image data"));
    }
    const size_t piece = std::min<size_t>(chunkLeft, input.size());
    if (!readBytes(input.data(), piece))
        return false;
    crc = crc32(crc, input.data(), uInt(piece));
    chunkLeft -= quint32(piece);
    stream.next_in = input.data();
    stream.avail_in = uInt(piece);
    return true;
}

bool PngRows::inflateBand(int rows)
{
    uchar *to = band.data() + stride;
    size_t left = size_t(rows) * stride;
    while (left > 0) {
        if (streamEnded)
            return fail(QStringLiteral("Not enough image data"));
        if (stream.avail_in == 0 && !fillInput())
            return false;
        const uInt given = uInt(std::min(left, mostOutput));
        stream.next_out = to;
        stream.avail_out = given;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            streamEnded = true;
        else if (result != Z_OK)
            return fail(QStringLiteral("IDAT: %1").arg(QLatin1String(stream.msg ? stream.msg : "Decompression error")));
        to += given - stream.avail_out;
        left -= given - stream.avail_out;
    }
    return true;
}

bool PngRows::readEnd()
{
    // Only the stream's end and its Adler-32 are left. Image data past the last row
    // is dropped unread, as libpng drops it.
    uchar spare;
    while (!streamEnded) {
        if (stream.avail_in == 0 && !fillInput())
            return false;
        stream.next_out = &spare;
        stream.avail_out = 1;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            streamEnded = true;
        else if (result != Z_OK)
            return fail(QStringLiteral("IDAT: %1").arg(QLatin1String(stream.msg ? stream.msg : "Decompression error")));
        else if (stream.avail_out == 0)
            break;
    }
    // Chunks up to the end one, each read in pieces and checked. As libpng does,
    // only a second header is the picture's fault; any other is dropped.
    for (;;) {
        if (!nextChunk())
            return false;
        if (isChunk(chunkType, "IEND"))
            return finishChunk();
        if (isChunk(chunkType, "IHDR"))
            return fail(QStringLiteral("IHDR: out of place"));
    }
}

const uchar *PngRows::next()
{
    if (!message.isEmpty() || rowsLeft <= 0)
        return nullptr;
    if (!streamOpen) {
        if (inflateInit(&stream) != Z_OK) {
            fail(QStringLiteral("out of memory"));
            return nullptr;
        }
        streamOpen = true;
        band.assign(size_t(bandRows + 1) * stride, 0);
        input.resize(inputBytes);
        if (!readChunkHeader())
            return nullptr;
        if (!isChunk(chunkType, "IDAT")) {
            fail(QStringLiteral("Not enough image data"));
            return nullptr;
        }
    }
    if (nextInBand == bandFilled) {
        if (bandFilled > 0)
            std::memcpy(band.data(), band.data() + size_t(bandFilled) * stride, stride);
        const int rows = std::min(bandRows, rowsLeft);
        if (!inflateBand(rows))
            return nullptr;
        bandFilled = rows;
        nextInBand = 0;
    }
    uchar *row = band.data() + size_t(nextInBand + 1) * stride;
    if (!unfilterRow(bytesPerPixel, row[0], row + 1, row + 1 - stride, rowBytes)) {
        fail(QStringLiteral("bad adaptive filter value"));
        return nullptr;
    }
    ++nextInBand;
    if (--rowsLeft == 0 && !readEnd())
        return nullptr;
    return row + 1;
}

} // namespace velkora
