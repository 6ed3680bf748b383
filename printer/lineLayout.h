#ifndef VELKORA_PRINTER_LINELAYOUT_H
#define VELKORA_PRINTER_LINELAYOUT_H

// Text as the printer sets it: in cells of 12 x 24 dots, 48 to the row, left to right,
// a character that does not fit on the row starting the next one.
//
// How wide the printer sets a character: by the bytes the toolkit's GBK codec writes for
// it, whatever the character. Those differ from toolkit to toolkit (Debian's codec, on
// ICU, writes the euro sign as 80; the Windows build's own as A2 E3), so the host, the
// preview and the paper's measure all count the bytes, never the code point.

#include "printerBytes.h"

namespace velkora {

const int cellWidth = 12;
const int cellHeight = 24;
const int cellsPerLine = dotsPerLine / cellWidth;

// One byte one cell, two or more bytes two cells; a character of no bytes takes none.
inline int cellsOfGbkBytes(int bytes)
{
    return bytes <= 0 ? 0 : bytes == 1 ? 1 : 2;
}

// One line of text set on the rows.

class LineLayout
{
public:
    struct Place
    {
        int row = 0;
        int column = 0; // the first of its cells
    };

    // Sets cells cells (a character, or the spaces of a tab) after what is set already.
    Place place(int cells);

    // The spaces from here to the next stop every tabCells cells, or to the row's end;
    // after a row already full they start the next.
    int spacesToNextStop(int tabCells) const;

    // The rows the line takes so far: one when it is empty.
    int rows() const { return row + 1; }

private:
    int row = 0;
    int column = 0;
};

} // namespace velkora

#endif
