#include "pageImage.h"

#include <printerBytes.h>

#include <algorithm>
#include <cstring>

namespace velkora {

namespace {

// The plug-in's image: the width of the print head.
const int headDots = dotsPerLine;
const int headRowBytes = dataAreaSize;

// The eight page dots from dot x on, the first in bit 7. x may be as low as -8: the row
// has a zero byte before it and one after it.
uchar pageByteAt(const uchar *pageRow, int x)
{
    const int byte = (x + 8) / 8 - 1;
    const int shift = x - 8 * byte;
    return uchar(((pageRow[byte] << 8) | pageRow[byte + 1]) >> (8 - shift));
}

// One page row placed on a head row of 72 bytes, a byte at a time (bit by bit, placing
// took two thirds of the filter's time): a clear bit for ink, a set bit for blank
// paper, beside the page as well.
void placeOnHead(const uchar *pageRow, const PageFormat &format, uchar *headRow)
{
    const int firstPageDot = std::max(0, (format.width - headDots) / 2);
    const int firstHeadDot = std::max(0, (headDots - format.width) / 2);
    const int endHeadDot = firstHeadDot + std::min(format.width, headDots);
    const int pageFromHead = firstPageDot - firstHeadDot;
    const uchar toInk = format.setBitIsInk ? 0x00 : 0xFF;
    if (firstHeadDot % 8 == 0 && endHeadDot % 8 == 0 && pageFromHead % 8 == 0) {
        std::memset(headRow, 0xFF, headRowBytes);
        for (int b = firstHeadDot / 8; b < endHeadDot / 8; ++b)
            headRow[b] = uchar(~(pageRow[b + pageFromHead / 8] ^ toInk));
        return;
    }
    for (int b = 0; b < headRowBytes; ++b) {
        const int first = std::max(8 * b, firstHeadDot);
        const int end = std::min(8 * b + 8, endHeadDot);
        if (first >= end) {
            headRow[b] = 0xFF;
            continue;
        }
        const uchar onPage = uchar((0xFF >> (first - 8 * b)) & (0xFF << (8 * b + 8 - end)));
        headRow[b] = uchar(~((pageByteAt(pageRow, 8 * b + pageFromHead) ^ toInk) & onPage));
    }
}

} // namespace

Outcome<QByteArray> readHeadRows(cups_raster_t *raster, const PageFormat &format, int page)
{
    // A zero byte either side, for placeOnHead.
    QByteArray pageRow(format.bytesPerLine + 2, '\0');
    uchar *pageBytes = reinterpret_cast<uchar *>(pageRow.data()) + 1;
    QByteArray rows;
    for (int y = 0; y < format.height; ++y) {
        if (cupsRasterReadPixels(raster, pageBytes, unsigned(format.bytesPerLine)) != unsigned(format.bytesPerLine))
            return Failure(ExitStatus::Input, QStringLiteral("page %1 is cut short: it ends after %2 of its %3 rows")
                                                  .arg(page)
                                                  .arg(y)
                                                  .arg(format.height));
        rows.resize(rows.size() + headRowBytes);
        placeOnHead(pageBytes, format, reinterpret_cast<uchar *>(rows.data()) + rows.size() - headRowBytes);
    }
    return rows;
}

QImage headImage(QByteArray &rows)
{
    return QImage(reinterpret_cast<uchar *>(rows.data()), headDots, rows.size() / headRowBytes, headRowBytes,
                  QImage::Format_Mono);
}

} // namespace velkora
