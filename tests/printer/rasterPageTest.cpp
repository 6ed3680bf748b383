// The raster page the printer takes, as the CUPS filter and the printer application both
// check it, and the roll and pitch its limits come from.

#include "paperRoll.h"
#include "rasterPage.h"

#include <gtest/gtest.h>

namespace {

using velkora::PageCheck;
using velkora::RasterPageHeader;

// A page the printer takes: 576 dots of K at 203 dpi, 40 rows.
RasterPageHeader headPage()
{
    RasterPageHeader header;
    header.bitsPerColor = 1;
    header.bitsPerPixel = 1;
    header.colorSpace = 3;
    header.xDpi = 203;
    header.yDpi = 203;
    header.width = 576;
    header.height = 40;
    header.bytesPerLine = 72;
    return header;
}

struct PageCase
{
    const char *name;
    RasterPageHeader header;
    const char *problem; // empty when the page is taken
};

template <typename Change>
RasterPageHeader changed(Change change)
{
    RasterPageHeader header = headPage();
    change(header);
    return header;
}

} // namespace

TEST(RasterPage, TheRollAndThePitchComeFromEightDotsAMillimetre)
{
    EXPECT_EQ(velkora::dotsPerInch, 203);
    EXPECT_EQ(velkora::dotsPerMetre, 8000);
    EXPECT_EQ(velkora::rollDots, 640);
    EXPECT_EQ(velkora::rollSideMarginMm, 4);
    EXPECT_EQ(velkora::longestPageRows, 24000);
}

TEST(RasterPage, EachRuleTakesItsEdgeAndRefusesPastIt)
{
    const PageCase cases[] = {
        {"the head's width", headPage(), ""},
        {"the roll's width, 80 mm", changed([](RasterPageHeader &h) {
             h.width = 640;
             h.bytesPerLine = 80;
         }),
         ""},
        {"a dot wider than the roll", changed([](RasterPageHeader &h) {
             h.width = 641;
             h.bytesPerLine = 81;
         }),
         "page 7 is 641 dots wide; the roll takes 1 to 640"},
        {"no dots", changed([](RasterPageHeader &h) {
             h.width = 0;
             h.bytesPerLine = 0;
         }),
         "page 7 is 0 dots wide; the roll takes 1 to 640"},
        {"3 m of rows", changed([](RasterPageHeader &h) { h.height = 24000; }), ""},
        {"a row past 3 m", changed([](RasterPageHeader &h) { h.height = 24001; }),
         "page 7 is 24001 rows long; the printer takes pages of 1 to 24000 rows (3 m)"},
        {"four billion rows", changed([](RasterPageHeader &h) { h.height = 4000000000u; }),
         "page 7 is 4000000000 rows long; the printer takes pages of 1 to 24000 rows (3 m)"},
        {"no rows", changed([](RasterPageHeader &h) { h.height = 0; }),
         "page 7 is 0 rows long; the printer takes pages of 1 to 24000 rows (3 m)"},
        {"W", changed([](RasterPageHeader &h) { h.colorSpace = 0; }), ""},
        {"SW", changed([](RasterPageHeader &h) { h.colorSpace = 18; }), ""},
        {"RGB", changed([](RasterPageHeader &h) { h.colorSpace = 1; }),
         "page 7 is in colour space 1; the printer takes black (K) or white (W, SW)"},
        {"8 bits a dot", changed([](RasterPageHeader &h) {
             h.bitsPerColor = 8;
             h.bitsPerPixel = 8;
         }),
         "page 7 has 8 bits a dot (8 a colour); the printer takes 1-bit black and white"},
        {"204 dpi along", changed([](RasterPageHeader &h) { h.yDpi = 204; }),
         "page 7 is at 203 x 204 dpi; the printer prints 203 x 203 dpi"},
        {"bytes a row that do not fit", changed([](RasterPageHeader &h) { h.bytesPerLine = 73; }),
         "page 7 has 73 bytes a row for 576 dots; one bit a dot takes 72"},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PageCheck check = velkora::checkRasterPage(c.header, 7);
        EXPECT_EQ(check.problem.toStdString(), c.problem);
        if (check.problem.isEmpty()) {
            EXPECT_EQ(check.format.width, int(c.header.width));
            EXPECT_EQ(check.format.height, int(c.header.height));
            EXPECT_EQ(check.format.setBitIsInk, c.header.colorSpace == 3);
        }
    }
}
