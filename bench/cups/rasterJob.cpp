// Writes a CUPS raster job of 1-bit black (K) pages at 203 dpi to standard output, as
// the raster library writes it, for the filters to read:
//   velkora-cups-raster-job PAGES WIDTH ROWS uncompressed|compressed inked|blank
// An inked page holds text-like strokes on four lines of five, so compression has work
// to do and rows are unlike their neighbours; a blank page, the least a filter can be
// given to do, is white.

#include <cups/raster.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

ssize_t writeOut(void *, unsigned char *buffer, size_t length)
{
    return ssize_t(std::fwrite(buffer, 1, length, stdout));
}

bool isInk(int x, int y, bool blank)
{
    if (blank)
        return false;
    const int band = (y / 24) % 5;
    if (band == 4)
        return false; // a blank line between lines of text
    return ((x * 7 + y * 3) % 11 < 4 && (x / 12) % 4 != 3) || x < 4;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6 || (std::strcmp(argv[4], "uncompressed") != 0 && std::strcmp(argv[4], "compressed") != 0)
        || (std::strcmp(argv[5], "inked") != 0 && std::strcmp(argv[5], "blank") != 0)) {
        std::fprintf(stderr, "usage: %s PAGES WIDTH ROWS uncompressed|compressed inked|blank\n", argv[0]);
        return 2;
    }
    const bool compressed = std::strcmp(argv[4], "compressed") == 0;
    const bool blank = std::strcmp(argv[5], "blank") == 0;
    const int pages = std::atoi(argv[1]);
    const int width = std::atoi(argv[2]);
    const int rows = std::atoi(argv[3]);
    cups_raster_t *raster = cupsRasterOpenIO(writeOut, nullptr,
                                             compressed ? CUPS_RASTER_WRITE_COMPRESSED : CUPS_RASTER_WRITE);
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof header);
    header.HWResolution[0] = header.HWResolution[1] = 203;
    header.cupsWidth = unsigned(width);
    header.cupsHeight = unsigned(rows);
    header.cupsBitsPerColor = header.cupsBitsPerPixel = 1;
    header.cupsBytesPerLine = unsigned(width + 7) / 8;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsColorSpace = CUPS_CSPACE_K;
    header.cupsNumColors = 1;
    header.PageSize[0] = unsigned(width * 72 / 203);
    header.PageSize[1] = unsigned(rows * 72 / 203);
    header.NumCopies = 1;
    std::vector<unsigned char> row(header.cupsBytesPerLine);
    for (int page = 0; page < pages; ++page) {
        cupsRasterWriteHeader2(raster, &header);
        for (int y = 0; y < rows; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < width; ++x)
                if (isInk(x, y, blank))
                    row[size_t(x / 8)] |= (unsigned char)(0x80 >> (x % 8));
            cupsRasterWritePixels(raster, row.data(), header.cupsBytesPerLine);
        }
    }
    cupsRasterClose(raster);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
