#include "encoders.h"

#include "printerBytes.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <utility>

namespace velkora {

namespace {

// One command of blank paper: 72 data bytes 0x00, as image bytes 0xFF would give.
QByteArray blankRowCommand()
{
    QByteArray command(rasterRowCommandSize, '\0');
    std::memcpy(command.data(), rasterRowHead, rasterRowHeadSize);
    return command;
}

// The command for the present bytes from line on: turned and inverted at the end of the
// data area, fill bytes 0x00 before them.
QByteArray rowCommand(const uchar *line, int present)
{
    QByteArray command(rasterRowCommandSize, Qt::Uninitialized);
    uchar *bytes = reinterpret_cast<uchar *>(command.data());
    std::memcpy(bytes, rasterRowHead, rasterRowHeadSize);
    std::memset(bytes + rasterRowHeadSize, 0, size_t(dataAreaSize - present));
    turnBytes(line + present, present, bytes + rasterRowCommandSize - present, 0xFF);
    return command;
}

} // namespace

// Command r carries scan line rows - 1 - r, read, inverted and turned straight into the
// command: no copy of the picture is made, so a job needs the memory of its commands alone.
// The picture is not packed and turned whole by rotateBitmap180 first: that way took
// 1.5 to 2.9 times as long in a cold heap (docs/plugin.md); both give the same bytes.
void replaceWithRasterJob(QImage &image, QVector<QByteArray> &sendList, int rows, int width)
{
    const int bytesPerRow = width / 8;
    // A row wider than the data area sends only its last 72 bytes: the rest is never read.
    const int sentPerRow = qBound(0, bytesPerRow, dataAreaSize);
    const int first = bytesPerRow - sentPerRow;
    // A picture whose bitmap would not fit one byte array is refused, before any command
    // is built, with the toolkit's out-of-memory exception.
    packedBitmapSize(rows, sentPerRow);

    const int commands = qMax(rows, 0);
    // Scan lines and bytes the image does not have print as blank paper.
    const int present = qBound(0, image.bytesPerLine() - first, sentPerRow);
    const int lines = present > 0 ? qMin(commands, image.height()) : 0;

    // Built apart and swapped in at the end: when memory runs out while the picture is
    // read, the host's list is left as it was.
    QVector<QByteArray> job;
    // A count past what a vector can hold makes reserve raise the toolkit's exception.
    job.reserve(commands > INT_MAX - paperFeedChunks ? INT_MAX : commands + paperFeedChunks);
    int r = 0;
    for (; r < commands - lines; ++r)
        job.append(blankRowCommand());
    if (lines > 0) {
        // One writable access, so the pixels are detached from other images once.
        const uchar *top = image.scanLine(0);
        // The toolkit answers a copy it has no memory for with no pixels at all.
        if (!top)
            qBadAlloc();
        const int stride = image.bytesPerLine();
        const uchar *line = top + std::ptrdiff_t(lines - 1) * stride + first;
        for (; r < commands; ++r, line -= stride)
            job.append(rowCommand(line, present));
    }

    const QByteArray lineBreak = lineBreakChunk();
    for (int i = 0; i < paperFeedChunks; ++i)
        job.append(lineBreak);
    sendList.swap(job);
}

} // namespace velkora
