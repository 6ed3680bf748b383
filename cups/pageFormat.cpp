#include "pageFormat.h"

#include <cstring>

namespace velkora {

namespace {

struct ColorSpaceReading
{
    unsigned space;
    bool setBitIsInk;
};

// The one-colour spaces whose bits are black or white.
const ColorSpaceReading oneBitSpaces[] = {
    {CUPS_CSPACE_K, true},
    {CUPS_CSPACE_W, false},
    {CUPS_CSPACE_SW, false},
};

Failure pageFailure(int page, const QString &what)
{
    return Failure(ExitStatus::Input, QStringLiteral("page %1 %2").arg(page).arg(what));
}

unsigned colorSpaceNumber(const cups_page_header2_t &header)
{
    // The field holds whatever number the stream carries; loaded as the enum, a number
    // outside its values is undefined.
    unsigned number;
    static_assert(sizeof number == sizeof header.cupsColorSpace, "the colour space is a 32-bit field");
    std::memcpy(&number, &header.cupsColorSpace, sizeof number);
    return number;
}

} // namespace

Outcome<PageFormat> checkPageFormat(const cups_page_header2_t &header, int page)
{
    if (header.cupsBitsPerColor != 1 || header.cupsBitsPerPixel != 1)
        return pageFailure(page,
                           QStringLiteral("has %1 bits a dot (%2 a colour); the printer takes 1-bit black and white")
                               .arg(header.cupsBitsPerPixel)
                               .arg(header.cupsBitsPerColor));
    const unsigned colorSpace = colorSpaceNumber(header);
    const ColorSpaceReading *reading = nullptr;
    for (const ColorSpaceReading &candidate : oneBitSpaces)
        if (candidate.space == colorSpace)
            reading = &candidate;
    if (!reading)
        return pageFailure(page, QStringLiteral("is in colour space %1; the printer takes black (K) or white (W, SW)")
                                     .arg(colorSpace));
    if (header.HWResolution[0] != VELKORA_CUPS_DPI || header.HWResolution[1] != VELKORA_CUPS_DPI)
        return pageFailure(page, QStringLiteral("is at %1 x %2 dpi; the printer prints %3 x %3 dpi")
                                     .arg(header.HWResolution[0])
                                     .arg(header.HWResolution[1])
                                     .arg(VELKORA_CUPS_DPI));
    if (header.cupsWidth == 0 || header.cupsWidth > VELKORA_CUPS_MAX_DOTS_ACROSS)
        return pageFailure(page, QStringLiteral("is %1 dots wide; the roll takes 1 to %2")
                                     .arg(header.cupsWidth)
                                     .arg(VELKORA_CUPS_MAX_DOTS_ACROSS));
    if (header.cupsHeight == 0 || header.cupsHeight > VELKORA_CUPS_MAX_ROWS)
        return pageFailure(page, QStringLiteral("is %1 rows long; the printer takes pages of 1 to %2 rows")
                                     .arg(header.cupsHeight)
                                     .arg(VELKORA_CUPS_MAX_ROWS));
    if (header.cupsBytesPerLine != (header.cupsWidth + 7) / 8)
        return pageFailure(page, QStringLiteral("has %1 bytes a row for %2 dots; one bit a dot takes %3")
                                     .arg(header.cupsBytesPerLine)
                                     .arg(header.cupsWidth)
                                     .arg((header.cupsWidth + 7) / 8));
    PageFormat format;
    format.width = int(header.cupsWidth);
    format.height = int(header.cupsHeight);
    format.bytesPerLine = int(header.cupsBytesPerLine);
    format.colorSpace = colorSpace;
    format.setBitIsInk = reading->setBitIsInk;
    return format;
}

} // namespace velkora
