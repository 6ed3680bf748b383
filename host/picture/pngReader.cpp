#include "pngReader.h"

#include <QtCore/QFile>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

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

PngReader::Opening openStream(PngStream *stream, const char *path)
{
    // A file that does not open is left to the toolkit to tell of.
    stream->file = std::fopen(path, "rb");
    if (!stream->file)
        return PngReader::NotPng;
    // libpng asks for a few kilobytes at a time: read in large pieces, not a call each.
    std::setvbuf(stream->file, stream->readBuffer, _IOFBF, sizeof stream->readBuffer);
    png_byte signature[signatureBytes];
    if (std::fread(signature, 1, signatureBytes, stream->file) != signatureBytes
        || png_sig_cmp(signature, 0, signatureBytes) != 0)
        return PngReader::NotPng;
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

void closeStream(PngStream *stream)
{
    if (stream->png)
        png_destroy_read_struct(&stream->png, stream->info ? &stream->info : nullptr, nullptr);
    if (stream->file)
        std::fclose(stream->file);
}

} // namespace

PngReader::PngReader(const QString &file) : stream(new PngStream)
{
    state = openStream(stream.get(), QFile::encodeName(file).constData());
}

PngReader::~PngReader()
{
    closeStream(stream.get());
}

QSize PngReader::size() const
{
    if (state == Unreadable || state == NotPng)
        return {};
    return QSize(int(png_get_image_width(stream->png, stream->info)),
                 int(png_get_image_height(stream->png, stream->info)));
}

bool PngReader::begin()
{
    channels = beginRows(stream.get());
    if (channels == 0)
        return false;
    rowsLeft = size().height();
    pixels.resize(int(png_get_rowbytes(stream->png, stream->info)));
    return true;
}

bool PngReader::readNext(uchar *row)
{
    if (rowsLeft <= 0 || !decodeRow(stream.get(), pixels.data()))
        return false;
    if (--rowsLeft == 0 && !endRows(stream.get()))
        return false;
    const uchar *at = pixels.constData();
    const int count = width();
    switch (channels) {
    case 1:
        std::copy(at, at + count, row);
        break;
    case 2:
        for (int x = 0; x < count; ++x, at += 2)
            row[x] = onWhite(at[0], at[1]);
        break;
    case 3:
        for (int x = 0; x < count; ++x, at += 3)
            row[x] = uchar(luma(at[0], at[1], at[2]));
        break;
    default:
        for (int x = 0; x < count; ++x, at += 4)
            row[x] = onWhite(luma(at[0], at[1], at[2]), at[3]);
        break;
    }
    return true;
}

QString PngReader::error() const
{
    return QString::fromLocal8Bit(stream->message);
}

} // namespace velkora
