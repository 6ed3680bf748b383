/*
 * Checks a page header, then reads the page row by row into rows as wide as the head and wraps
 * them as an image without copying. The format sets each read's length, so the check comes first.
 */
#include "pageImage.h"

#include "cupsPageHeader.h"
#include "headPlacement.h"
#include "printerBytes.h"

namespace velkora {

Outcome<PageFormat> checkPageFormat(const cups_page_header2_t &header, int page)
{
    const PageCheck check = checkRasterPage(rasterPageHeader(header), page);
    if (!check.problem.isEmpty())
        return Failure(ExitStatus::Input, check.problem);
    return check.format;
}

Outcome<QByteArray> readHeadRows(cups_raster_t *raster, const PageFormat &format, int page)
{
    // A zero byte either side, as placeOnHead reads the row.
    QByteArray pageRow(format.bytesPerLine + 2, '\0');
    uchar *pageBytes = reinterpret_cast<uchar *>(pageRow.data()) + 1;
    QByteArray rows;
    for (int y = 0; y < format.height; ++y) {
        // A short count stands for the stream's end and a failed read alike; y is then the number
        // of complete rows.
        if (cupsRasterReadPixels(raster, pageBytes, unsigned(format.bytesPerLine)) != unsigned(format.bytesPerLine))
            return Failure(ExitStatus::Input, QStringLiteral("page %1 is cut short: it ends after %2 of its %3 rows")
                                                  .arg(page)
                                                  .arg(y)
                                                  .arg(format.height));
        // Growing the array may move it, so the new row's address is worked out only afterwards,
        // from the end.
        rows.resize(rows.size() + dataAreaSize);
        placeOnHead(pageBytes, format.width, format.setBitIsInk,
                    reinterpret_cast<uchar *>(rows.data()) + rows.size() - dataAreaSize);
    }
    return rows;
}

QImage headImage(QByteArray &rows)
{
    // data() detaches a shared array, so the image points into rows itself; 144 bytes give a
    // height of 2.
    return QImage(reinterpret_cast<uchar *>(rows.data()), dotsPerLine, rows.size() / dataAreaSize, dataAreaSize,
                  QImage::Format_Mono);
}

} // namespace velkora
