// velkora-photo-png FILE WIDTH HEIGHT [KIND]: the long photo-like PNG that the picture
// path is measured on, of one kind: grey, grey-alpha, palette, rgb (the default) or rgba.
// Gradients under noise, so that it stays near its raw size compressed, as a photograph
// does; the rgb one is byte for byte the tests' photo of the same size.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Kind
{
    const char *name;
    int colourType;
    int channels;
};

const Kind kinds[] = {
    {"grey", PNG_COLOR_TYPE_GRAY, 1},       {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
    {"palette", PNG_COLOR_TYPE_PALETTE, 1}, {"rgb", PNG_COLOR_TYPE_RGB, 3},
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 4},
};

png_byte clamped(int value)
{
    return png_byte(std::min(255, std::max(0, value)));
}

// Colour channels as the tests' photo has them; an alpha channel sweeps across the row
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

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: velkora-photo-png FILE WIDTH HEIGHT [grey|grey-alpha|palette|rgb|rgba]\n");
        return 2;
    }
    const char *name = argc == 5 ? argv[4] : "rgb";
    const Kind *kind = std::find_if(std::begin(kinds), std::end(kinds),
                                    [name](const Kind &k) { return std::strcmp(k.name, name) == 0; });
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (kind == std::end(kinds) || width <= 0 || width > 100000 || height <= 0 || height > 10000000) {
        std::fprintf(stderr, "usage: velkora-photo-png FILE WIDTH HEIGHT [grey|grey-alpha|palette|rgb|rgba]\n");
        return 2;
    }
    std::vector<png_byte> row(size_t(width) * size_t(kind->channels));
    FILE *out = std::fopen(argv[1], "wb");
    const bool written = out && writeRows(out, *kind, width, height, row.data());
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "velkora-photo-png: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
