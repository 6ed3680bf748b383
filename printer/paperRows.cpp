#include "paperRows.h"

#include "textCells.h"

#include <cstring>

namespace velkora {

namespace {

bool isRasterRow(const QByteArray &chunk)
{
    return chunk.size() == rasterRowCommandSize
           && std::memcmp(chunk.constData(), rasterRowHead, rasterRowHeadSize) == 0;
}

bool isLeadByte(uchar byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool isDigit(uchar byte)
{
    return byte >= 0x30 && byte <= 0x39;
}

} // namespace

qint64 textLineDots(const LineLayout &line)
{
    return qint64(line.rows()) * cellHeight;
}

void PaperRows::add(const QByteArray &chunk)
{
    if (isRasterRow(chunk)) {
        ++endedDots;
        return;
    }
    for (const char byte : chunk)
        addTextByte(uchar(byte));
}

// A lead byte and the one after it are a character of two bytes; a digit second says
// it is one of four, whose last two bytes take no more cells. Every other byte is a
// character of its own, one cell.
void PaperRows::addTextByte(uchar byte)
{
    if (byte == uchar(lineFeed)) {
        endedDots += textLineDots(line);
        line = LineLayout();
        lineOpen = false;
        pendingBytes = 0;
        secondByteNext = false;
        return;
    }
    if (byte == uchar(carriageReturn))
        return;
    lineOpen = true;
    if (secondByteNext) {
        secondByteNext = false;
        pendingBytes = isDigit(byte) ? 2 : 0;
        return;
    }
    if (pendingBytes > 0) {
        --pendingBytes;
        return;
    }
    secondByteNext = isLeadByte(byte);
    line.place(cellsOfGbkBytes(secondByteNext ? 2 : 1));
}

qint64 PaperRows::dots() const
{
    return lineOpen ? endedDots + textLineDots(line) : endedDots;
}

qint64 paperDots(const QVector<QByteArray> &sendList)
{
    PaperRows rows;
    for (const QByteArray &chunk : sendList)
        rows.add(chunk);
    return rows.dots();
}

} // namespace velkora
