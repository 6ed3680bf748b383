#ifndef VELKORA_CUPS_PAGEIMAGE_H
#define VELKORA_CUPS_PAGEIMAGE_H

// A raster page as the plug-in's image: its header checked by the printer's raster check
// before a byte of the page is read, then its rows, 576 dots a row, 72 bytes, a set bit
// blank paper. The middle of the page lies on the middle of the head: the PPD's page is
// the 80 mm roll, whose 4 mm margins left and right fall beside the 72 mm head.

#include "outcome.h"
#include "rasterPage.h"

#include <cups/raster.h>

#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace velkora {

Outcome<PageFormat> checkPageFormat(const cups_page_header2_t &header, int page);

// The page's rows, 72 bytes each, read from the raster as they come, so memory grows
// only with the rows the stream really holds. A page cut short is a failure.
Outcome<QByteArray> readHeadRows(cups_raster_t *raster, const PageFormat &format, int page);

// The image over rows, which must outlive it.
QImage headImage(QByteArray &rows);

} // namespace velkora

#endif
