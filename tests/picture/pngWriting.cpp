/*
 * Writes a PNG with random content through libpng, the same for the same arguments. writeRandomPng
 * draws the samples, then a palette with alphas, and takes the transparent colour from the first
 * pixel; it also opens and closes the file. writeRows passes all that to libpng and uses whichever
 * parts the kind calls for. It works on plain pointers, so the vectors behind them stay with the
 * caller, out of reach of libpng's error jumps.
 */
#include "pngWriting.h"

#include <QtCore/QFile>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Samples for each pixel. Grey and palette pictures fall to the default, since a palette pixel is
// a single index.
int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// Plain data only across setjmp.
bool writeRows(FILE *file, const PngKind &kind, int width, int height, png_bytepp rows, const png_color *palette,
               const png_byte *alphas, const png_color_16 *transparent)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so
    // failures to create the structures and failures while writing share one clean-up. The test of
    // info comes first because png_jmpbuf needs a png that exists.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    if (kind.filters != 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filters);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Used for palettes alone, whose depth is at most 8, so it stays within the 256 entries the
    // caller provides.
    const int colours = 1 << kind.bitDepth;
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, colours);
        if (kind.transparency)
            png_set_tRNS(png, info, alphas, colours, nullptr);
    } else if (kind.transparency) {
        png_set_tRNS(png, info, nullptr, 0, transparent);
    }
    png_write_info(png, info);
    // Writes all the passes of an interlaced picture by itself, which is why it is given every row
    // at once.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writeRandomPng(const QString &file, const PngKind &kind, int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    // Rounded up to whole bytes: 37 grey pixels of 1 bit take (37 + 7) / 8 = 5 bytes.
    const size_t rowBytes = (size_t(width) * channelsOf(kind.colorType) * kind.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height), std::vector<png_byte>(rowBytes));
    std::vector<png_bytep> rowPointers;
    for (std::vector<png_byte> &row : rows) {
        for (png_byte &byte : row)
            byte = png_byte(random());
        rowPointers.push_back(row.data());
    }
    std::vector<png_color> palette(256);
    std::vector<png_byte> alphas(256);
    for (size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {png_byte(random()), png_byte(random()), png_byte(random())};
        // Some fully clear, some solid, the rest between.
        alphas[i] = i % 4 == 0 ? 0 : i % 4 == 1 ? 255 : png_byte(random());
    }
    // The value of the first sample, so the transparent colour does occur.
    const int maximum = (1 << kind.bitDepth) - 1;
    // Samples of 16 bits are stored high byte first. Smaller ones start at the top of the byte: at
    // 2 bits, 0xB4 gives 0xB4 >> 6 = 2.
    const png_uint_16 first = png_uint_16(kind.bitDepth == 16 ? rows[0][0] << 8 | rows[0][1]
                                                              : rows[0][0] >> (8 - kind.bitDepth) & maximum);
    png_color_16 transparent{};
    transparent.gray = first;
    transparent.red = first;
    if (kind.colorType == PNG_COLOR_TYPE_RGB) {
        transparent.green = kind.bitDepth == 16 ? png_uint_16(rows[0][2] << 8 | rows[0][3]) : rows[0][1];
        transparent.blue = kind.bitDepth == 16 ? png_uint_16(rows[0][4] << 8 | rows[0][5]) : rows[0][2];
    }

    FILE *out = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!out)
        return false;
    const bool written = writeRows(out, kind, width, height, rowPointers.data(), palette.data(), alphas.data(),
                                   &transparent);
    // fclose comes first in the condition so that the file is closed even when writing failed. Its
    // result counts too, as buffered bytes may fail to reach the disk only then.
    return std::fclose(out) == 0 && written;
}
