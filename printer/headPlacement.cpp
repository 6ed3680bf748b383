#include "headPlacement.h"

#include "printerBytes.h"

#include <algorithm>
#include <cstring>

namespace velkora {

namespace {

// The eight page dots from dot x on, the first in bit 7. x may be as low as -8: the row
// has a zero byte before it and one after it.
uchar pageByteAt(const uchar *pageRow, int x)
{
    const int byte = (x + 8) / 8 - 1;
    const int shift = x - 8 * byte;
    return uchar(((pageRow[byte] << 8) | pageRow[byte + 1]) >> (8 - shift));
}

} // namespace

// A byte at a time: bit by bit, placing took two thirds of the CUPS filter's time.
void placeOnHead(const uchar *pageRow, int pageDots, bool setBitIsInk, uchar *headRow)
{
    const int firstPageDot = std::max(0, (pageDots - dotsPerLine) / 2);
    const int firstHeadDot = std::max(0, (dotsPerLine - pageDots) / 2);
    const int endHeadDot = firstHeadDot + std::min(pageDots, dotsPerLine);
    const int pageFromHead = firstPageDot - firstHeadDot;
    const uchar toInk = setBitIsInk ? 0x00 : 0xFF;
    if (firstHeadDot % 8 == 0 && endHeadDot % 8 == 0 && pageFromHead % 8 == 0) {
        std::memset(headRow, 0xFF, dataAreaSize);
        for (int b = firstHeadDot / 8; b < endHeadDot / 8; ++b)
            headRow[b] = uchar(~(pageRow[b + pageFromHead / 8] ^ toInk));
        return;
    }
    for (int b = 0; b < dataAreaSize; ++b) {
        const int first = std::max(8 * b, firstHeadDot);
        const int end = std::min(8 * b + 8, endHeadDot);
        if (first >= end) {
            headRow[b] = 0xFF;
            continue;
        }
        const uchar onPage = uchar((0xFF >> (first - 8 * b)) & (0xFF << (8 * b + 8 - end)));
        headRow[b] = uchar(~((pageByteAt(pageRow, 8 * b + pageFromHead) ^ toInk) & onPage));
    }
}

} // namespace velkora
