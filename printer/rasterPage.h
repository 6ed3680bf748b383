#ifndef VELKORA_PRINTER_RASTERPAGE_H
#define VELKORA_PRINTER_RASTERPAGE_H

// A raster page, as a CUPS or PWG raster header describes it, checked against what the
// printer puts on paper before a row of it is read: the CUPS filter's pages and the
// printer application's alike.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace velkora {
// The header's fields the check reads, as the stream carries them.
struct RasterPageHeader
{
    quint32 bitsPerColor = 0;
    quint32 bitsPerPixel = 0;
    quint32 colorSpace = 0; // cupsColorSpace, by CUPS's numbers
    quint32 xDpi = 0;
    quint32 yDpi = 0;
    quint32 width = 0;  // dots across
    quint32 height = 0; // rows
    quint32 bytesPerLine = 0;
};

struct PageFormat
{
    int width = 0;  // dots across
    int height = 0; // rows
    int bytesPerLine = 0;
    unsigned colorSpace = 0; // the header's cupsColorSpace, as its number
    bool setBitIsInk = true; // K: a set bit is black; W and SW: a set bit is white
};

// The page, or what keeps the printer from taking it, said of page number page.
struct PageCheck
{
    PageFormat format;
    QString problem; // empty when the printer takes the page
};

// One bit a dot, black or white, at the head's pitch; across, at most the roll's width
// (the middle 576 dots print, the rest lies in the roll's margins, beyond the head);
// along, at most the roll's longest page.
PageCheck checkRasterPage(const RasterPageHeader &header, int page);

} // namespace velkora

#endif
