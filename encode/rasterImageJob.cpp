#include "rasterImageJob.h"

#include "bitmapRotation.h"
#include "printerBytes.h"

#include <climits>
#include <cstring>
#include <utility>

namespace velkora {

namespace {

// Eight bytes at a time: the byte loop was a third of the job's time.
void invertBytes(const uchar *from, uchar *to, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        quint64 word;
        std::memcpy(&word, from + i, 8);
        word = ~word;
        std::memcpy(to + i, &word, 8);
    }
    for (; i < count; ++i)
        to[i] = uchar(~from[i]);
}

// Reads bytes first to first + sentPerRow - 1 of scan lines 0 to rows - 1 into one
// array, inverted. Bytes the image does not have are 0x00, as an image byte 0xFF
// (eight set pixels, blank paper) would give.
QByteArray readInvertedRows(QImage &image, int rows, int first, int sentPerRow)
{
    const int size = packedBitmapSize(rows, sentPerRow);
    QByteArray inverted(size, Qt::Uninitialized);
    uchar *to = reinterpret_cast<uchar *>(inverted.data());
    const int lines = qMin(rows, image.height());
    const int present = qBound(0, image.bytesPerLine() - first, sentPerRow);
    if (size == 0 || lines == 0 || present == 0) {
        std::memset(to, 0, size_t(size));
        return inverted;
    }
    // Scan lines lie bytesPerLine apart; one writable access detaches the pixels once.
    const uchar *line = image.scanLine(0) + first;
    const int stride = image.bytesPerLine();
    for (int y = 0; y < lines; ++y, line += stride, to += sentPerRow) {
        invertBytes(line, to, present);
        std::memset(to + present, 0, size_t(sentPerRow - present));
    }
    std::memset(to, 0, size_t(rows - lines) * size_t(sentPerRow));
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
        QByteArray command(rasterRowCommandSize, Qt::Uninitialized);
        char *bytes = command.data();
        std::memcpy(bytes, rasterRowHead, rasterRowHeadSize);
        // A full-width row is the common case, and a copy of known size is several
        // times faster than the general one.
        if (sentPerRow == dataAreaSize) {
            std::memcpy(bytes + rasterRowHeadSize, row, dataAreaSize);
        } else {
            std::memset(bytes + rasterRowHeadSize, 0, size_t(dataAreaSize - sentPerRow));
            std::memcpy(bytes + rasterRowCommandSize - sentPerRow, row, size_t(sentPerRow));
        }
        sendList.append(std::move(command));
    }

    const QByteArray lineBreak = lineBreakChunk();
    for (int i = 0; i < paperFeedChunks; ++i)
        sendList.append(lineBreak);
}

} // namespace velkora
