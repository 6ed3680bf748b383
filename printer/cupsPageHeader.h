#ifndef VELKORA_PRINTER_CUPSPAGEHEADER_H
#define VELKORA_PRINTER_CUPSPAGEHEADER_H

// A CUPS raster page header (PWG and Apple raster as libcups reads them) as the printer's
// raster check reads it. For the hosts built with CUPS: the filter and the printer
// application.

#include "rasterPage.h"

#include <cups/raster.h>

#include <cstring>

namespace velkora {
inline RasterPageHeader rasterPageHeader(const cups_page_header2_t &header)
{
    RasterPageHeader fields;
    fields.bitsPerColor = header.cupsBitsPerColor;
    fields.bitsPerPixel = header.cupsBitsPerPixel;
    // The field holds whatever number the stream carries; loaded as the enum, a number
    // outside its values is undefined.
    static_assert(sizeof fields.colorSpace == sizeof header.cupsColorSpace, "the colour space is a 32-bit field");
    std::memcpy(&fields.colorSpace, &header.cupsColorSpace, sizeof fields.colorSpace);
    fields.xDpi = header.HWResolution[0];
    fields.yDpi = header.HWResolution[1];
    fields.width = header.cupsWidth;
    fields.height = header.cupsHeight;
    fields.bytesPerLine = header.cupsBytesPerLine;
    return fields;
}

} // namespace velkora

#endif
