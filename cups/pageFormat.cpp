/*
 * Turns the raster check's problem text into an input failure; a format comes back only when it is
 * empty.
 */
#include "pageFormat.h"

#include "cupsPageHeader.h"

namespace velkora {

Outcome<PageFormat> checkPageFormat(const cups_page_header2_t &header, int page)
{
    const PageCheck check = checkRasterPage(rasterPageHeader(header), page);
    if (!check.problem.isEmpty())
        return Failure(ExitStatus::Input, check.problem);
    return check.format;
}

} // namespace velkora
