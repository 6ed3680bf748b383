#ifndef VELKORA_PRINTER_HEADPLACEMENT_H
#define VELKORA_PRINTER_HEADPLACEMENT_H

// A row of a page placed on the print head as the plug-in's image has it: 576 dots, 72
// bytes, a set bit blank paper. The middle of the page lies on the middle of the head; a
// wider page's dots beyond the head fall in the roll's margins.

#include <QtCore/QtGlobal>

namespace velkora {

// pageRow holds pageDots dots, the first in bit 7 of its first byte, with a zero byte
// before it and one after it; setBitIsInk says which bit is black. headRow takes 72 bytes.
void placeOnHead(const uchar *pageRow, int pageDots, bool setBitIsInk, uchar *headRow);

} // namespace velkora

#endif
