#include "paperRows.h"

#include "lineLayout.h"

#include <cstring>

namespace velkora {

namespace {

bool isRasterRow(const QByteArray &chunk)
{
    return chunk.size() == rasterRowCommandSize
           && std::memcmp(chunk.constData(), rasterRowHead, rasterRowHeadSize) == 0;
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

// A character takes its cells at its first byte: a lead byte's two, whether two or four
// bytes follow; every other byte is a character of its own, one cell.
void PaperRows::addTextByte(uchar byte)
{
    if (byte == uchar(lineFeed)) {
        endedDots += textLineDots(line);
        line = LineLayout();
        lineOpen = false;
        characters = GbkCharacters();
        return;
    }
    if (byte == uchar(carriageReturn))
        return;
    lineOpen = true;
    const GbkCharacters::Place place = characters.next(byte);
    if (place != GbkCharacters::Place::inside)
        line.place(cellsOfGbkBytes(place == GbkCharacters::Place::lead ? 2 : 1));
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
