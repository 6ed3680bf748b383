#ifndef VELKORA_PRINTERAPP_RECEIPTROLL_H
#define VELKORA_PRINTERAPP_RECEIPTROLL_H

// The paper: an 80 mm continuous roll at 203 dpi, whose 4 mm margins left and right
// fall beside the head's 72 mm; pages from 10 mm to 3 m. Lengths in hundredths of a
// millimetre, as IPP gives them.

namespace velkora {

const int rollDpi = 203;
const int rollWidth = 8000;
const int rollSideMargin = 400;
const int rollLeastLength = 1000;
const int rollMostLength = 300000;
// 3 m at 203 dpi, rounded up.
const int rollMostRows = 23977;

const char rollMediaName[] = "roll_max_80x3000mm";
const char rollLeastMediaName[] = "roll_min_80x10mm";
// One fixed length beside the range: CUPS makes a queue's PPD only for a printer that
// names at least one size of its own, and a receipt cut at 200 mm is a usual one.
const char rollReceiptMediaName[] = "om_receipt_80x200mm";

} // namespace velkora

#endif
