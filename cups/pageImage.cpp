#include "pageImage.h"

#include <printerBytes.h>

#include <algorithm>
#include <cstring>

namespace velkora {

namespace {

// The plug-in's image: the width of the print head.
const int headDots = dotsPerLine;
const int headRowBytes = dataAreaSize;

bool dotIsSet(const uchar *row, int dot)
{
    return row[dot / 8] & (0x80 >> (dot % 8));
}

// One page row (format.bytesPerLine bytes) placed on a head row of 72 bytes.
void placeOnHead(const uchar *pageRow, const PageFormat &format, uchar *headRow)
{
    std::memset(headRow, 0xFF, headRowBytes);
    const int firstPageDot = std::max(0, (format.width - headDots) / 2);
    const int firstHeadDot = std::max(0, (headDots - format.width) / 2);
    const int dots = std::min(format.width, headDots);
    for (int i = 0; i < dots; ++i) {
        if (dotIsSet(pageRow, firstPageDot + i) != format.setBitIsInk)
            continue;
        const int dot = firstHeadDot + i;
        headRow[dot / 8] &= uchar(~(0x80 >> (dot % 8)));
    }
}

} // namespace

Outcome<QByteArray> readHeadRows(cups_raster_t *raster, const PageFormat &format, int page)
{
    QByteArray pageRow(format.bytesPerLine, Qt::Uninitialized);
    uchar *pageBytes = reinterpret_cast<uchar *>(pageRow.data());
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
