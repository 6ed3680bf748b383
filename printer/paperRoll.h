#ifndef VELKORA_PRINTER_PAPERROLL_H
#define VELKORA_PRINTER_PAPERROLL_H

// The paper the printer takes: an 80 mm continuous roll, cut into pages from 10 mm to
// 3 m long. The PPD, the printer application's media and both raster checks take their
// sizes from here, in millimetres of paper or rows of the head's pitch.

#include "printerBytes.h"

namespace velkora {
const int rollWidthMm = 80;
// What lies left and right of the head's 72 mm.
const int rollSideMarginMm = (rollWidthMm - dotsPerLine / dotsPerMillimetre) / 2;
const int shortestPageMm = 10;
const int longestPageMm = 3000;
// The length a receipt is usually cut at, offered beside the range of lengths.
const int receiptPageMm = 200;

// The roll's width in dots; a raster page as wide has its margins beyond the head.
const int rollDots = rollWidthMm * dotsPerMillimetre;
const int longestPageRows = longestPageMm * dotsPerMillimetre;

} // namespace velkora

#endif
