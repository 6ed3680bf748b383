#include "photoPng.h"

#include <QtCore/QFile>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Plain data only across setjmp; the row is filled by the caller's function.
bool writeRows(FILE *file, int width, int height, png_bytep row, void (*fill)(png_bytep, int, int, void *), void *state)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Quick to write; reading costs the same at any level.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fill(row, width, y, state);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void fillPhotoRow(png_bytep row, int width, int y, void *state)
{
    std::minstd_rand &random = *static_cast<std::minstd_rand *>(state);
    for (int x = 0; x < width; ++x, row += 3) {
        const int base = (x * 255 / width + y / 4) % 256;
        for (int c = 0; c < 3; ++c)
            row[c] = png_byte(std::min(255, std::max(0, base + c * 20 - 20 + int(random() % 49) - 24)));
    }
}

} // namespace

bool writePhotoPng(const QString &file, int width, int height)
{
    std::minstd_rand random(12);
    std::vector<png_byte> row(size_t(width) * 3);
    FILE *out = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!out)
        return false;
    const bool written = writeRows(out, width, height, row.data(), fillPhotoRow, &random);
    return std::fclose(out) == 0 && written;
}
