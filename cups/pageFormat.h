#ifndef VELKORA_CUPS_PAGEFORMAT_H
#define VELKORA_CUPS_PAGEFORMAT_H

// What a raster page header says, checked by the printer's raster check before a byte
// of the page is read.

#include "outcome.h"

#include "rasterPage.h"

#include <cups/raster.h>

namespace velkora {

using printer::PageFormat;

Outcome<PageFormat> checkPageFormat(const cups_page_header2_t &header, int page);

} // namespace velkora

#endif
