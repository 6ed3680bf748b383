#include "rasterPages.h"

#include <cstring>

namespace {

const int headDots = 576;

ssize_t appendToArray(void *context, unsigned char *buffer, size_t length)
{
    static_cast<QByteArray *>(context)->append(reinterpret_cast<const char *>(buffer), int(length));
    return ssize_t(length);
}

bool pageDotIsBlack(const RasterPage &page, int headDot, int y)
{
    const int x = page.width >= headDots ? headDot + (page.width - headDots) / 2
                                         : headDot - (headDots - page.width) / 2;
    return x >= 0 && x < page.width && page.ink(x, y);
}

} // namespace

bool lopsidedInk(int x, int y)
{
    return x < 6 || (x + 2 * y) % 37 == 0 || (y < 8 && x > 500 && x < 560);
}

cups_page_header2_t pageHeader(const RasterPage &page)
{
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof header);
    header.HWResolution[0] = header.HWResolution[1] = 203;
    header.cupsWidth = unsigned(page.width);
    header.cupsHeight = unsigned(page.height);
    header.cupsBitsPerColor = 1;
    header.cupsBitsPerPixel = 1;
    header.cupsBytesPerLine = unsigned(page.width + 7) / 8;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsColorSpace = page.colorSpace;
    header.cupsNumColors = 1;
    header.PageSize[0] = unsigned(page.width * 72 / 203);
    header.PageSize[1] = unsigned(page.height * 72 / 203);
    return header;
}

QByteArray rasterStream(const QVector<RasterPage> &pages, cups_mode_t mode)
{
    QByteArray stream;
    cups_raster_t *raster = cupsRasterOpenIO(appendToArray, &stream, mode);
    for (const RasterPage &page : pages) {
        cups_page_header2_t header = pageHeader(page);
        cupsRasterWriteHeader2(raster, &header);
        // White spaces store a set bit for a white dot.
        const bool setIsBlack = page.colorSpace == CUPS_CSPACE_K;
        QByteArray row(int(header.cupsBytesPerLine), '\0');
        for (int y = 0; y < page.height; ++y) {
            row.fill('\0');
            for (int x = 0; x < page.width; ++x)
                if (page.ink(x, y) == setIsBlack)
                    row[x / 8] = char(row.at(x / 8) | (0x80 >> (x % 8)));
            cupsRasterWritePixels(raster, reinterpret_cast<unsigned char *>(row.data()), header.cupsBytesPerLine);
        }
    }
    cupsRasterClose(raster);
    return stream;
}

void patchFirstHeader(QByteArray &stream, size_t fieldOffset, unsigned value)
{
    const int syncWord = 4;
    std::memcpy(stream.data() + syncWord + fieldOffset, &value, sizeof value);
}

QByteArray expectedJob(const RasterPage &page)
{
    QByteArray job;
    for (int y = page.height - 1; y >= 0; --y) {
        job.append("\x1B\x56\x00\x48", 4);
        QByteArray data(72, '\0');
        for (int k = 0; k < headDots; ++k)
            if (pageDotIsBlack(page, headDots - 1 - k, y))
                data[k / 8] = char(data.at(k / 8) | (0x80 >> (k % 8)));
        job.append(data);
    }
    for (int i = 0; i < 8; ++i)
        job.append("\r\n");
    return job;
}
