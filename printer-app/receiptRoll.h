#ifndef VELKORA_PRINTERAPP_RECEIPTROLL_H
#define VELKORA_PRINTERAPP_RECEIPTROLL_H

// The printer's roll (printer/) as IPP gives paper: lengths in hundredths of a
// millimetre, the pitch in whole dots an inch.

#include "paperRoll.h"

namespace velkora {

const int rollDpi = dotsPerInch;
const int rollWidth = printer::rollWidthMm * 100;
const int rollSideMargin = printer::rollSideMarginMm * 100;
const int rollLeastLength = printer::shortestPageMm * 100;
const int rollMostLength = printer::longestPageMm * 100;
const int rollReceiptLength = printer::receiptPageMm * 100;

} // namespace velkora

#endif
