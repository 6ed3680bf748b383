#ifndef VELKORA_DECODE_TEXTCELLS_H
#define VELKORA_DECODE_TEXTCELLS_H

// How the printer sets text on its line.

#include <printerBytes.h>

namespace velkora {
namespace printer {

// Text is set in cells of 12 x 24 dots; a character of two or more GBK bytes takes two.
const int cellWidth = 12;
const int cellHeight = 24;
const int cellsPerLine = dotsPerLine / cellWidth;

} // namespace printer
} // namespace velkora

#endif
