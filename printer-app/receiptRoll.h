#ifndef VELKORA_PRINTERAPP_RECEIPTROLL_H
#define VELKORA_PRINTERAPP_RECEIPTROLL_H

// The printer's roll (printer/) as IPP gives paper: lengths in hundredths of a
// millimetre, the pitch in whole dots an inch.

#include "paperRoll.h"

namespace velkora {

const int rollDpi = dotsPerInch;
const int rollWidth = rollWidthMm * 100;
const int rollSideMargin = rollSideMarginMm * 100;
const int rollLeastLength = shortestPageMm * 100;
const int rollMostLength = longestPageMm * 100;
const int rollReceiptLength = receiptPageMm * 100;

} // namespace velkora

#endif
