#ifndef VELKORA_TESTS_CUPS_RASTERPAGES_H
#define VELKORA_TESTS_CUPS_RASTERPAGES_H

// CUPS raster streams made in the test with the raster library's writer, from
// pictures whose every dot the test knows, and the job the printer must get for them.

#include <cups/raster.h>

#include <QtCore/QByteArray>
#include <QtCore/QVector>

#include <functional>

// Where a dot of the page is black.
typedef std::function<bool(int x, int y)> InkPattern;

struct RasterPage
{
    int width = 576;
    int height = 40;
    cups_cspace_t colorSpace = CUPS_CSPACE_K;
    InkPattern ink;
};

// A picture that is neither symmetric left to right nor top to bottom: a bar along the
// left edge, a slanted line and a block near the top right.
bool lopsidedInk(int x, int y);

cups_page_header2_t pageHeader(const RasterPage &page);

// The pages as the raster library writes them in mode (CUPS_RASTER_WRITE,
// _COMPRESSED or _PWG).
QByteArray rasterStream(const QVector<RasterPage> &pages, cups_mode_t mode = CUPS_RASTER_WRITE);

// Replaces one 32-bit field of the first page header of an uncompressed stream, given
// by its offset in cups_page_header2_t, as a damaged or hostile file would have it.
void patchFirstHeader(QByteArray &stream, size_t fieldOffset, unsigned value);

// The job for one page, built from the printer's reading: for every page row from the
// bottom up, 1B 56 00 48 and 72 bytes whose dot k (bit 7 of byte 0 first) is the
// page's dot 575 - k on the head, black as a set bit; then eight CR LF. The page's middle
// lies on the head's middle.
QByteArray expectedJob(const RasterPage &page);

#endif
