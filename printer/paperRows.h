#ifndef VELKORA_PRINTER_PAPERROWS_H
#define VELKORA_PRINTER_PAPERROWS_H

// How much paper a send list feeds out, as the printer sets it: a raster row command one
// dot line, a line of text (empty or not) one cell high for every row of cells it fills.

#include "gbkBytes.h"
#include "lineLayout.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

namespace velkora {

// The dots a line of text takes down the paper.
qint64 textLineDots(const LineLayout &line);

// Fed the chunks in order; a GBK character split over two chunks is still one.
class PaperRows
{
public:
    void add(const QByteArray &chunk);

    // The dots so far, a line of text not yet ended by LF counted as it stands.
    qint64 dots() const;

private:
    void addTextByte(uchar byte);

    qint64 endedDots = 0;
    LineLayout line;
    bool lineOpen = false;
    printer::GbkCharacters characters;
};

qint64 paperDots(const QVector<QByteArray> &sendList);

} // namespace velkora

#endif
