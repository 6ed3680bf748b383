#include "paperLength.h"

#include <printerBytes.h>
#include <textCells.h>

#include <cstring>

namespace velkora {

namespace {

bool isRasterRow(const QByteArray &chunk)
{
    return chunk.size() == rasterRowCommandSize
           && std::memcmp(chunk.constData(), rasterRowHead, rasterRowHeadSize) == 0;
}

// Every byte taken as a cell: a GBK character of two bytes takes two cells, and
// the rare one of four bytes is counted long, which errs on the side of more paper.
qint64 textLineDots(qint64 cells)
{
    const qint64 lines = qMax<qint64>(1, (cells + printer::cellsPerLine - 1) / printer::cellsPerLine);
    return lines * printer::cellHeight;
}

} // namespace

void PaperCount::add(const QByteArray &chunk)
{
    if (isRasterRow(chunk)) {
        ++endedDots;
        return;
    }
    for (const char byte : chunk) {
        if (byte == lineFeed) {
            endedDots += textLineDots(cells);
            cells = 0;
        } else if (byte != carriageReturn) {
            ++cells;
        }
    }
}

qint64 PaperCount::dots() const
{
    return cells > 0 ? endedDots + textLineDots(cells) : endedDots;
}

qint64 paperDots(const QVector<QByteArray> &sendList)
{
    PaperCount count;
    for (const QByteArray &chunk : sendList)
        count.add(chunk);
    return count.dots();
}

QString paperMetres(qint64 dots)
{
    const double metres = double(dots) / dotsPerMetre;
    return QStringLiteral("%1 m").arg(metres, 0, 'f', metres < 1 ? 2 : 1);
}

} // namespace velkora
