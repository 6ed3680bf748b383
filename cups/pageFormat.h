#ifndef VELKORA_CUPS_PAGEFORMAT_H
#define VELKORA_CUPS_PAGEFORMAT_H

// What a raster page header says, checked against what the printer can put on paper
// before a byte of the page is read.

#include "support/outcome.h"

#include <cups/raster.h>

namespace velkora {

struct PageFormat
{
    int width = 0;  // dots across
    int height = 0; // rows
    int bytesPerLine = 0;
    unsigned colorSpace = 0; // the header's cupsColorSpace, as its number
    bool setBitIsInk = true; // K: a set bit is black; W and SW: a set bit is white
};

// One bit a dot, black or white, at the printer's resolution; across, at most the
// roll's width (the filter prints the middle 576 dots of a wider page: the rest lies
// in the PPD's margins, beyond the head); along, at most the PPD's longest page.
Outcome<PageFormat> checkPageFormat(const cups_page_header2_t &header, int page);

} // namespace velkora

#endif
