#include "jobFilters.h"

#include "deviceSending.h"
#include "receiptDriver.h"

#include "cupsPageHeader.h"
#include "headPlacement.h"
#include "printerBytes.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <algorithm>
#include <cstring>

namespace velkora {

namespace {

const int headRowBytes = dotsPerLine / 8;

// The page's rows on the head, 72 bytes each, a set bit blank paper, as the plug-in
// reads its image.
struct RasterPage
{
    QByteArray rows;
    // The row PAPPL hands over, with a zero byte either side as placeOnHead reads it.
    QByteArray pageRow;
    int lineBytes = 0;
    int width = 0;
    bool setBitIsInk = true;
    pappl_device_t *device = nullptr;
};

RasterPage *pageOf(pappl_job_t *job)
{
    return static_cast<RasterPage *>(papplJobGetData(job));
}

// The job's media is the whole roll: no length was asked for.
bool onWholeRoll(const pappl_pr_options_t &options)
{
    return options.media.size_length >= rollMostLength;
}

bool blankRow(const char *row)
{
    return std::all_of(row, row + headRowBytes, [](char byte) { return uchar(byte) == 0xFF; });
}

} // namespace

bool startRasterJob(pappl_job_t *job, pappl_pr_options_t *, pappl_device_t *device)
{
    auto *page = new RasterPage;
    page->device = device;
    papplJobSetData(job, page);
    return true;
}

// PAPPL's header is its page on the job's media, as long as the media; the page is
// checked as long as the client made it: a longer one would be cut to the media.
bool startRasterPage(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *, unsigned pageIndex)
{
    cups_page_header2_t &header = options->header;
    RasterPageHeader sent = rasterPageHeader(header);
    sent.height = options->document_height;
    const PageCheck check = checkRasterPage(sent, int(pageIndex) + 1);
    if (!check.problem.isEmpty()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_UNPRINTABLE_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, check.problem);
    }
    // The media's length at a whole number of dots an inch falls short of the head's
    // pitch (3 m: 23,976 rows at 203 dpi, 24,000 on the head): on the whole roll a page
    // the check takes is taken whole.
    if (onWholeRoll(*options) && sent.height > header.cupsHeight)
        header.cupsHeight = sent.height;
    RasterPage *page = pageOf(job);
    page->rows.clear();
    page->width = int(header.cupsWidth);
    page->lineBytes = int(header.cupsBytesPerLine);
    page->pageRow.fill('\0', std::max(page->lineBytes, (page->width + 7) / 8) + 2);
    page->setBitIsInk = check.format.setBitIsInk;
    return true;
}

bool writeRasterLine(pappl_job_t *job, pappl_pr_options_t *, pappl_device_t *, unsigned, const unsigned char *line)
{
    RasterPage *page = pageOf(job);
    uchar *pageRow = reinterpret_cast<uchar *>(page->pageRow.data()) + 1;
    std::memcpy(pageRow, line, size_t(page->lineBytes));
    page->rows.resize(page->rows.size() + headRowBytes);
    placeOnHead(pageRow, page->width, page->setBitIsInk,
                reinterpret_cast<uchar *>(page->rows.data()) + page->rows.size() - headRowBytes);
    return true;
}

bool endRasterPage(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *, unsigned)
{
    RasterPage *page = pageOf(job);
    // PAPPL pads a page to the length of the job's media, and without a length asked
    // for, that is the whole roll: the page the document gives ends with its last
    // row of ink.
    if (onWholeRoll(*options)) {
        int rows = page->rows.size() / headRowBytes;
        while (rows > 0 && blankRow(page->rows.constData() + (rows - 1) * headRowBytes))
            --rows;
        page->rows.resize(rows * headRowBytes);
    }
    if (page->rows.isEmpty())
        return true;
    QImage image(reinterpret_cast<uchar *>(page->rows.data()), dotsPerLine, page->rows.size() / headRowBytes,
                 headRowBytes, QImage::Format_Mono);
    QVector<QByteArray> sendList;
    receiptPlugin().getSendBuffer(image, sendList, image.height(), image.width());
    page->rows.clear();
    return sendToDevice(job, page->device, sendList);
}

bool endRasterJob(pappl_job_t *job, pappl_pr_options_t *, pappl_device_t *)
{
    delete pageOf(job);
    papplJobSetData(job, nullptr);
    return true;
}

} // namespace velkora
