#include "paperPng.h"

#include <png.h>

#include <csetjmp>

namespace velkora {

// libpng reports an error by a long jump back to the call that started the step, so
// each step below is a function of its own with nothing to destroy on the way out.
struct PaperPng::Png
{
    explicit Png(OutputFile &file) : file(file)
    {
        writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, failed, warned);
        if (writer)
            info = png_create_info_struct(writer);
    }

    ~Png() { png_destroy_write_struct(&writer, &info); }

    bool begin(int width, qint64 height)
    {
        if (!writer || !info)
            return false;
        if (setjmp(png_jmpbuf(writer)))
            return false;
        png_set_write_fn(writer, this, writeBytes, nullptr);
        // Its default limit, a million rows, is for reading pictures of unknown origin.
        png_set_user_limits(writer, png_uint_32(largestHeight), png_uint_32(largestHeight));
        // The paper is mostly flat black and white, where the row filters save no
        // bytes and trying all five halves the speed (measured on blank paper).
        png_set_filter(writer, 0, PNG_FILTER_NONE);
        png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(writer, info);
        return true;
    }

    bool row(const uchar *pixels)
    {
        if (setjmp(png_jmpbuf(writer)))
            return false;
        png_write_row(writer, pixels);
        return true;
    }

    bool end()
    {
        if (setjmp(png_jmpbuf(writer)))
            return false;
        png_write_end(writer, nullptr);
        return true;
    }

    static void writeBytes(png_structp writer, png_bytep bytes, png_size_t size)
    {
        Png *self = static_cast<Png *>(png_get_io_ptr(writer));
        if (self->file.write(reinterpret_cast<const char *>(bytes), qint64(size)).failed()) {
            self->fileFailed = true;
            png_error(writer, "write failed");
        }
    }

    // What libpng says, in place of its own line on standard error.
    static void failed(png_structp writer, png_const_charp message)
    {
        static_cast<Png *>(png_get_error_ptr(writer))->message = message;
        png_longjmp(writer, 1);
    }

    static void warned(png_structp, png_const_charp) {}

    OutputFile &file;
    // A write the device refused says why there; libpng only knows that it failed.
    bool fileFailed = false;
    png_structp writer = nullptr;
    png_infop info = nullptr;
    const char *message = "libpng gave up";
};

PaperPng::PaperPng(const QString &path) : file(path)
{
}

PaperPng::~PaperPng() = default;

Failure PaperPng::cannotWrite() const
{
    if (!png || png->fileFailed)
        return file.failure();
    return file.failure(QString::fromLatin1(png->message));
}

Outcome<Done> PaperPng::open(int width, qint64 height)
{
    const Outcome<Done> opened = file.open();
    if (opened.failed())
        return opened;
    png = std::make_unique<Png>(file);
    if (height < 1 || height > largestHeight || !png->begin(width, height))
        return cannotWrite();
    return done;
}

Outcome<Done> PaperPng::writeRow(const uchar *pixels)
{
    if (!png->row(pixels))
        return cannotWrite();
    return done;
}

Outcome<Done> PaperPng::commit()
{
    if (!png->end())
        return cannotWrite();
    return file.commit();
}

} // namespace velkora
