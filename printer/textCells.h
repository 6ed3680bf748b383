#ifndef VELKORA_PRINTER_TEXTCELLS_H
#define VELKORA_PRINTER_TEXTCELLS_H

// How wide the printer sets a character: by the bytes the toolkit's GBK codec writes for
// it, whatever the character. Those differ from toolkit to toolkit (Debian's codec, on
// ICU, writes the euro sign as 80; the Windows build's own as A2 E3), so the host, the
// preview and the paper's measure all count the bytes, never the code point.

#include "printerBytes.h"

namespace velkora {

// Text is set in cells of 12 x 24 dots, 48 to the row.
const int cellWidth = 12;
const int cellHeight = 24;
const int cellsPerLine = dotsPerLine / cellWidth;

// One byte one cell, two or more bytes two cells; a character of no bytes takes none.
inline int cellsOfGbkBytes(int bytes)
{
    return bytes <= 0 ? 0 : bytes == 1 ? 1 : 2;
}

} // namespace velkora

#endif
