/*
 * Checks a raster page header against what the printer can take and turns a fitting one into a
 * page format. checkRasterPage tests depth, colour space, resolution, width, height and row size
 * in turn, and the first mismatch returns through refused with a message naming the page. Only a
 * header that passes every test has its format filled in.
 */
#include "rasterPage.h"

#include "paperRoll.h"

namespace velkora {
namespace {

// With K a set bit is ink; with W and SW a clear bit is.
struct ColorSpaceReading
{
    quint32 space;
    bool setBitIsInk;
};

// The one-colour spaces whose bits are black or white, by CUPS's numbers: K, W and SW.
const ColorSpaceReading oneBitSpaces[] = {
    {3, true},
    {0, false},
    {18, false},
};

PageCheck refused(int page, const QString &what)
{
    PageCheck check;
    check.problem = QStringLiteral("page %1 %2").arg(page).arg(what);
    return check;
}

} // namespace

PageCheck checkRasterPage(const RasterPageHeader &header, int page)
{
    if (header.bitsPerColor != 1 || header.bitsPerPixel != 1)
        return refused(page, QStringLiteral("has %1 bits a dot (%2 a colour); the printer takes 1-bit black and white")
                                 .arg(header.bitsPerPixel)
                                 .arg(header.bitsPerColor));
    const ColorSpaceReading *reading = nullptr;
    for (const ColorSpaceReading &candidate : oneBitSpaces)
        if (candidate.space == header.colorSpace)
            reading = &candidate;
    if (!reading)
        return refused(page, QStringLiteral("is in colour space %1; the printer takes black (K) or white (W, SW)")
                                 .arg(header.colorSpace));
    // Both directions must be exactly 203, the pitch of 203.2 cut to a whole number.
    if (header.xDpi != quint32(dotsPerInch) || header.yDpi != quint32(dotsPerInch))
        return refused(page, QStringLiteral("is at %1 x %2 dpi; the printer prints %3 x %3 dpi")
                                 .arg(header.xDpi)
                                 .arg(header.yDpi)
                                 .arg(dotsPerInch));
    if (header.width == 0 || header.width > quint32(rollDots))
        return refused(page, QStringLiteral("is %1 dots wide; the roll takes 1 to %2").arg(header.width).arg(rollDots));
    if (header.height == 0 || header.height > quint32(longestPageRows))
        return refused(page, QStringLiteral("is %1 rows long; the printer takes pages of 1 to %2 rows (%3 m)")
                                 .arg(header.height)
                                 .arg(longestPageRows)
                                 .arg(longestPageMm / 1000.0));
    // Padded rows are refused: 577 dots need exactly (577 + 7) / 8 = 73 bytes. The width is
    // already at most 640 here, so the sum cannot overflow.
    if (header.bytesPerLine != (header.width + 7) / 8)
        return refused(page, QStringLiteral("has %1 bytes a row for %2 dots; one bit a dot takes %3")
                                 .arg(header.bytesPerLine)
                                 .arg(header.width)
                                 .arg((header.width + 7) / 8));
    PageCheck check;
    // The checks above hold the width to 640 and the height to 24000, so both fit an int.
    check.format.width = int(header.width);
    check.format.height = int(header.height);
    check.format.bytesPerLine = int(header.bytesPerLine);
    check.format.colorSpace = header.colorSpace;
    check.format.setBitIsInk = reading->setBitIsInk;
    return check;
}

} // namespace velkora
