#include "photoPng.h"

#include <QtCore/QFile>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Kind
{
    PhotoKind kind;
    const char *name;
    int colourType;
    int channels;
};

const Kind kinds[] = {
    {PhotoKind::Grey, "grey", PNG_COLOR_TYPE_GRAY, 1},
    {PhotoKind::GreyAlpha, "grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
    {PhotoKind::Palette, "palette", PNG_COLOR_TYPE_PALETTE, 1},
    {PhotoKind::Rgb, "rgb", PNG_COLOR_TYPE_RGB, 3},
    {PhotoKind::Rgba, "rgba", PNG_COLOR_TYPE_RGB_ALPHA, 4},
};

const Kind &kindOf(PhotoKind kind)
{
    return *std::find_if(std::begin(kinds), std::end(kinds), [kind](const Kind &k) { return k.kind == kind; });
}

png_byte clamped(int value)
{
    return png_byte(std::min(255, std::max(0, value)));
}

// Colour channels: a ramp across the row and down the picture, under noise; an alpha channel sweeps across the row
// from clear to opaque, under noise of its own.
void fillRow(png_bytep row, const Kind &kind, int width, int y, std::minstd_rand &random)
{
    const bool alpha = kind.colourType & PNG_COLOR_MASK_ALPHA;
    const int colours = kind.channels - (alpha ? 1 : 0);
    for (int x = 0; x < width; ++x) {
        const int base = (x * 255 / width + y / 4) % 256;
        for (int c = 0; c < colours; ++c)
            *row++ = clamped(base + c * 20 - 20 + int(random() % 49) - 24);
        if (alpha)
            *row++ = clamped(x * 320 / width - 32 + int(random() % 33) - 16);
    }
}

// Plain data only across setjmp.
bool writeRows(FILE *file, const Kind &kind, int width, int height, png_bytep row)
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
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, kind.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A palette of 256 colours along a warm ramp, as a photo reduced to 8 bits is.
    png_color palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = {clamped(i + 20), png_byte(i), clamped(i - 30)};
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    std::minstd_rand random(12);
    for (int y = 0; y < height; ++y) {
        fillRow(row, kind, width, y, random);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool photoKindFromName(const char *name, PhotoKind &kind)
{
    for (const Kind &k : kinds) {
        if (std::strcmp(k.name, name) == 0) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

bool writePhotoPng(const QString &file, int width, int height, PhotoKind kind)
{
    const Kind &shape = kindOf(kind);
    std::vector<png_byte> row(size_t(width) * size_t(shape.channels));
    FILE *out = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!out)
        return false;
    const bool written = writeRows(out, shape, width, height, row.data());
    return std::fclose(out) == 0 && written;
}
