#include "rasterImageJob.h"

#include "bitmapRotation.h"
#include "printerBytes.h"

#include <climits>
#include <cstring>

namespace velkora {

namespace {

// Reads bytes first to first + sentPerRow - 1 of scan lines 0 to rows - 1 into one
// array, inverted. Bytes the image does not have stay 0x00, as an image byte 0xFF
// (eight set pixels, blank paper) would give.
QByteArray readInvertedRows(QImage &image, int rows, int first, int sentPerRow)
{
    QByteArray inverted(packedBitmapSize(rows, sentPerRow), '\0');
    if (inverted.isEmpty())
        return inverted;
    const int lines = qMin(rows, image.height());
    const int present = qBound(0, image.bytesPerLine() - first, sentPerRow);
    uchar *to = reinterpret_cast<uchar *>(inverted.data());
    for (int y = 0; y < lines && present > 0; ++y, to += sentPerRow) {
        const uchar *line = image.scanLine(y) + first;
        for (int x = 0; x < present; ++x)
            to[x] = uchar(~line[x]);
    }
    return inverted;
}

} // namespace

void replaceWithRasterJob(QImage &image, QVector<QByteArray> &sendList, int rows, int width)
{
    const int bytesPerRow = width / 8;
    // A row wider than the data area sends only its last 72 bytes: the rest is never
    // read, which also keeps the bitmap at 72 bytes a row at most.
    const int sentPerRow = qBound(0, bytesPerRow, dataAreaSize);
    const int first = bytesPerRow - sentPerRow;
    const QByteArray turned = rotateBitmap180(readInvertedRows(image, rows, first, sentPerRow),
                                              rows, sentPerRow);

    // Emptied before the commands are built, so they reuse the memory of the old ones.
    sendList = QVector<QByteArray>();
    const int commands = qMax(rows, 0);
    // A count past what a vector can hold makes reserve raise the toolkit's exception.
    sendList.reserve(commands > INT_MAX - paperFeedChunks ? INT_MAX : commands + paperFeedChunks);
    const char *row = turned.constData();
    for (int r = 0; r < commands; ++r, row += sentPerRow) {
        QByteArray command(rasterRowCommandSize, '\0');
        char *bytes = command.data();
        std::memcpy(bytes, rasterRowHead, rasterRowHeadSize);
        if (sentPerRow > 0)
            std::memcpy(bytes + rasterRowCommandSize - sentPerRow, row, sentPerRow);
        sendList.append(command);
    }

    const QByteArray lineBreak = lineBreakChunk();
    for (int i = 0; i < paperFeedChunks; ++i)
        sendList.append(lineBreak);
}

} // namespace velkora
