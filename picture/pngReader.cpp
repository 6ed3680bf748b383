#include "pngReader.h"

#include "pngRows.h"
#include "fileSystem.h"

#include <QtCore/QtEndian>

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace velkora {

// Plain data only: libpng leaves its calls by longjmp, which must skip no destructor.
struct PngStream
{
    FILE *file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[200] = "";
    char readBuffer[1 << 18];
};

namespace {

// libpng's complaint kept for the one line that reports it; nothing goes to
// standard error.
void keepError(png_structp png, png_const_charp message)
{
    PngStream *stream = static_cast<PngStream *>(png_get_error_ptr(png));
    std::snprintf(stream->message, sizeof stream->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp)
{
}

const int signatureBytes = 8;

// The functions below are the only ones that call into libpng, each with its own
// return point for an error.

PngReader::Opening openStream(PngStream *stream, const QString &path)
{
    stream->file = openForReading(path);
    if (!stream->file) {
        std::snprintf(stream->message, sizeof stream->message, "%s", std::strerror(errno));
        return PngReader::NotOpened;
    }
    // libpng asks for a few kilobytes at a time: read in large pieces, not a call each.
    std::setvbuf(stream->file, stream->readBuffer, _IOFBF, sizeof stream->readBuffer);
    png_byte signature[signatureBytes];
    if (std::fread(signature, 1, signatureBytes, stream->file) != signatureBytes
        || png_sig_cmp(signature, 0, signatureBytes) != 0) {
        std::snprintf(stream->message, sizeof stream->message, "no PNG signature");
        return PngReader::NotPng;
    }
    stream->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, stream, keepError, ignoreWarning);
    if (stream->png)
        stream->info = png_create_info_struct(stream->png);
    if (!stream->info) {
        std::snprintf(stream->message, sizeof stream->message, "out of memory");
        return PngReader::Unreadable;
    }
    if (setjmp(png_jmpbuf(stream->png)))
        return PngReader::Unreadable;
    // libpng's default, a million pixels each way, would hide a picture's real size
    // behind "Invalid IHDR data"; the size is held to --max-pixels before any row
    // buffer is taken.
    png_set_user_limits(stream->png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_init_io(stream->png, stream->file);
    png_set_sig_bytes(stream->png, signatureBytes);
    png_read_info(stream->png, stream->info);
    return png_get_interlace_type(stream->png, stream->info) == PNG_INTERLACE_NONE ? PngReader::Opened
                                                                                   : PngReader::Interlaced;
}

// 0 when the file says no.
int beginRows(PngStream *stream)
{
    if (setjmp(png_jmpbuf(stream->png)))
        return 0;
    png_set_expand(stream->png);
    // Rounded, as the toolkit brings sixteen bits to eight.
    png_set_scale_16(stream->png);
    png_read_update_info(stream->png, stream->info);
    return png_get_channels(stream->png, stream->info);
}

bool decodeRow(PngStream *stream, png_bytep row)
{
    if (setjmp(png_jmpbuf(stream->png)))
        return false;
    png_read_row(stream->png, row, nullptr);
    return true;
}

// The end of the file read too: a picture cut short after its last row is damaged all the same.
bool endRows(PngStream *stream)
{
    if (setjmp(png_jmpbuf(stream->png)))
        return false;
    png_read_end(stream->png, nullptr);
    return true;
}

// What PngRows needs of the header, read from libpng without a call that can fail.
struct ChunkLayout
{
    int bytesPerPixel = 0;
    png_colorp palette = nullptr;
    int paletteSize = 0;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p transparent = nullptr;
};

// False for any kind that libpng reads: other depths, and a transparent grey or
// colour beyond eight bits, which libpng holds to the low byte.
bool chunkLayout(PngStream *stream, ChunkLayout *layout)
{
    if (png_get_bit_depth(stream->png, stream->info) != 8)
        return false;
    if (png_get_valid(stream->png, stream->info, PNG_INFO_tRNS))
        png_get_tRNS(stream->png, stream->info, &layout->alphas, &layout->alphaCount, &layout->transparent);
    const png_color_16p key = layout->transparent;
    switch (png_get_color_type(stream->png, stream->info)) {
    case PNG_COLOR_TYPE_GRAY:
        layout->bytesPerPixel = 1;
        return !key || key->gray <= 255;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        layout->bytesPerPixel = 2;
        return true;
    case PNG_COLOR_TYPE_RGB:
        layout->bytesPerPixel = 3;
        return !key || (key->red <= 255 && key->green <= 255 && key->blue <= 255);
    case PNG_COLOR_TYPE_RGB_ALPHA:
        layout->bytesPerPixel = 4;
        return true;
    case PNG_COLOR_TYPE_PALETTE:
        layout->bytesPerPixel = 1;
        return png_get_PLTE(stream->png, stream->info, &layout->palette, &layout->paletteSize) != 0;
    default:
        return false;
    }
}

// libpng stops reading the header with the first image data chunk's length and type
// read: back to that length, once it is seen to be so.
bool backToImageData(FILE *file)
{
    char header[8];
    return std::fseek(file, -8, SEEK_CUR) == 0 && std::fread(header, 1, 8, file) == 8
           && std::memcmp(header + 4, "IDAT", 4) == 0 && std::fseek(file, -8, SEEK_CUR) == 0;
}

void closeStream(PngStream *stream)
{
    if (stream->png)
        png_destroy_read_struct(&stream->png, stream->info ? &stream->info : nullptr, nullptr);
    if (stream->file)
        std::fclose(stream->file);
}

} // namespace

PngReader::PngReader(const QString &file, Decoding decoding) : stream(new PngStream), decoding(decoding)
{
    state = openStream(stream.get(), file);
}

PngReader::~PngReader()
{
    closeStream(stream.get());
}

QSize PngReader::size() const
{
    if (state != Opened && state != Interlaced)
        return {};
    return QSize(int(png_get_image_width(stream->png, stream->info)),
                 int(png_get_image_height(stream->png, stream->info)));
}

bool PngReader::begin()
{
    rowsLeft = size().height();
    if (decoding == Fastest && beginChunks())
        return true;
    const int channels = beginRows(stream.get());
    if (channels == 0)
        return false;
    const Pixels byChannels[] = {Grey, GreyAlpha, Rgb, Rgba};
    pixels = byChannels[channels - 1];
    libpngRow.resize(int(png_get_rowbytes(stream->png, stream->info)));
    return true;
}

bool PngReader::beginChunks()
{
    ChunkLayout layout;
    if (!chunkLayout(stream.get(), &layout))
        return false;
    const long at = std::ftell(stream->file);
    if (!backToImageData(stream->file)) {
        std::fseek(stream->file, at, SEEK_SET);
        return false;
    }
    const Pixels byBytes[] = {Grey, GreyAlpha, Rgb, Rgba};
    pixels = byBytes[layout.bytesPerPixel - 1];
    if (layout.palette) {
        pixels = Palette;
        // Past the palette, libpng's colours are black; past the alphas, solid.
        for (int i = 0; i < layout.paletteSize && i < int(paletteLightness.size()); ++i) {
            const png_color &colour = layout.palette[i];
            paletteLightness[size_t(i)] = onWhite(luma(colour.red, colour.green, colour.blue),
                                                  i < layout.alphaCount ? layout.alphas[i] : 255u);
        }
    } else if (layout.transparent) {
        pixels = pixels == Grey ? GreyKeyed : RgbKeyed;
        key[0] = uchar(pixels == GreyKeyed ? layout.transparent->gray : layout.transparent->red);
        key[1] = uchar(layout.transparent->green);
        key[2] = uchar(layout.transparent->blue);
    }
    const size_t rowBytes = size_t(width()) * size_t(layout.bytesPerPixel);
    chunkRows = std::make_unique<PngRows>(stream->file, rowBytes, layout.bytesPerPixel, height());
    return true;
}

bool PngReader::readNext(uchar *row)
{
    if (chunkRows) {
        const uchar *at = chunkRows->next();
        if (!at)
            return false;
        lightnessOf(at, row);
        return true;
    }
    if (rowsLeft <= 0 || !decodeRow(stream.get(), libpngRow.data()))
        return false;
    if (--rowsLeft == 0 && !endRows(stream.get()))
        return false;
    lightnessOf(libpngRow.constData(), row);
    return true;
}

void PngReader::lightnessOf(const uchar *at, uchar *row) const
{
    const int count = width();
    switch (pixels) {
    case Grey:
        std::copy(at, at + count, row);
        break;
    case GreyKeyed:
        // The transparent grey is paper.
        for (int x = 0; x < count; ++x)
            row[x] = at[x] == key[0] ? uchar(255) : at[x];
        break;
    case GreyAlpha:
        for (int x = 0; x < count; ++x, at += 2)
            row[x] = onWhite(at[0], at[1]);
        break;
    case Rgb:
        for (int x = 0; x < count; ++x, at += 3)
            row[x] = uchar(luma(at[0], at[1], at[2]));
        break;
    case RgbKeyed:
        for (int x = 0; x < count; ++x, at += 3)
            row[x] = at[0] == key[0] && at[1] == key[1] && at[2] == key[2] ? uchar(255)
                                                                           : uchar(luma(at[0], at[1], at[2]));
        break;
    case Rgba:
        for (int x = 0; x < count; ++x, at += 4)
            row[x] = onWhite(luma(at[0], at[1], at[2]), at[3]);
        break;
    case Palette: {
        // Eight looked up to one store: a store a pixel took 40% longer.
        const uchar *table = paletteLightness.data();
        int x = 0;
        for (; x + 8 <= count; x += 8) {
            quint64 eight = 0;
            for (int k = 7; k >= 0; --k)
                eight = eight << 8 | table[at[x + k]];
            qToLittleEndian(eight, row + x);
        }
        for (; x < count; ++x)
            row[x] = table[at[x]];
        break;
    }
    }
}

QString PngReader::error() const
{
    return chunkRows ? chunkRows->error() : QString::fromLocal8Bit(stream->message);
}

} // namespace velkora
