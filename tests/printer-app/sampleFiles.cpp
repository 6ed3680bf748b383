// The documents the printer application's tests send, made in the test so every dot is
// known: pictures (PNG, JPEG) and raster pages (PWG 1-bit black, Apple raster 8-bit grey
// of black and white only, so that grey to black leaves each dot as it is).
//   sample-files picture FILE.png|FILE.jpg WIDTH HEIGHT
//   sample-files raster FILE pwg|urf WIDTH HEIGHT

#include <cups/raster.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Neither symmetric left to right nor top to bottom, and ink on the last row, so
// that a page's length shows.
bool lopsidedInk(int x, int y, int height)
{
    return x < 6 || (x + 2 * y) % 37 == 0 || (y < 8 && x > 500 && x < 560) || y == height - 1;
}

int writePicture(const char *file, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grey = lopsidedInk(x, y, height) ? 0 : 255 * (x + y) / (width + height);
            picture.setPixel(x, y, qRgb(grey, (grey + 40) % 256, 255 - grey));
        }
    return picture.save(QString::fromLocal8Bit(file), nullptr, 95) ? 0 : 1;
}

int writeRaster(const char *file, bool apple, int width, int height)
{
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return 1;
    cups_raster_t *raster = cupsRasterOpen(fd, apple ? CUPS_RASTER_WRITE_APPLE : CUPS_RASTER_WRITE_PWG);
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof header);
    std::snprintf(header.MediaClass, sizeof header.MediaClass, "PwgRaster");
    header.HWResolution[0] = header.HWResolution[1] = 203;
    header.cupsWidth = unsigned(width);
    header.cupsHeight = unsigned(height);
    header.cupsBitsPerColor = apple ? 8 : 1;
    header.cupsBitsPerPixel = apple ? 8 : 1;
    header.cupsBytesPerLine = apple ? unsigned(width) : unsigned(width + 7) / 8;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsColorSpace = apple ? CUPS_CSPACE_SW : CUPS_CSPACE_K;
    header.cupsNumColors = 1;
    header.PageSize[0] = unsigned(width * 72 / 203);
    header.PageSize[1] = unsigned(height * 72 / 203);
    header.cupsInteger[CUPS_RASTER_PWG_TotalPageCount] = 1;
    cupsRasterWriteHeader2(raster, &header);
    QByteArray row(int(header.cupsBytesPerLine), '\0');
    for (int y = 0; y < height; ++y) {
        row.fill(apple ? '\xFF' : '\0');
        for (int x = 0; x < width; ++x) {
            if (!lopsidedInk(x, y, height))
                continue;
            if (apple)
                row[x] = '\0';
            else
                row[x / 8] = char(row.at(x / 8) | (0x80 >> (x % 8)));
        }
        cupsRasterWritePixels(raster, reinterpret_cast<unsigned char *>(row.data()), header.cupsBytesPerLine);
    }
    cupsRasterClose(raster);
    return ::close(fd) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "picture") == 0)
        return writePicture(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 6 && std::strcmp(argv[1], "raster") == 0)
        return writeRaster(argv[2], std::strcmp(argv[3], "urf") == 0, std::atoi(argv[4]), std::atoi(argv[5]));
    std::fprintf(stderr, "usage: sample-files picture FILE WIDTH HEIGHT | raster FILE pwg|urf WIDTH HEIGHT\n");
    return 2;
}
