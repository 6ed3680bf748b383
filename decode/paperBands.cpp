#include "paperBands.h"

#include "paperRenderer.h"

#include <printerBytes.h>

#include <algorithm>

namespace velkora {

namespace {

const qint64 bandBytes = 4 * 1024 * 1024;
// A band is read from at most this far before it, besides the item it starts in.
const qint64 bytesBetweenMarks = 64 * 1024;

} // namespace

PaperBands::PaperBands(int scale)
    : scale(qMax(scale, 1))
    , rowsInBand(int(bandBytes / (qint64(dotsPerLine) * this->scale)))
{
}

int PaperBands::width() const
{
    return dotsPerLine * scale;
}

bool PaperBands::measure(QIODevice &job, qint64 maxRows, const std::function<void(const DecodeWarning &)> &warning)
{
    marks.clear();
    paperRows = 0;
    if (!job.seek(0))
        return false;
    JobReading reading;
    reading.warning = warning;
    reading.item = [&](const PaperItem &item) {
        const bool farFromMark = marks.isEmpty() || paperRows - marks.last().top >= rowsInBand
                                 || item.offset - marks.last().offset >= bytesBetweenMarks;
        if (farFromMark && paperRows < maxRows)
            marks.append(Mark{item.offset, paperRows});
        paperRows += paperRowsOf(item, scale);
        return true;
    };
    return readJob(job, 0, reading);
}

bool PaperBands::draw(QIODevice &job, qint64 top, QImage &band) const
{
    PaperBandPainter painter(band, top, scale);
    const auto after = std::upper_bound(marks.cbegin(), marks.cend(), top,
                                        [](qint64 row, const Mark &mark) { return row < mark.top; });
    if (after == marks.cbegin())
        return true;
    const Mark &from = *(after - 1);
    if (!job.seek(from.offset))
        return false;
    const qint64 bottom = top + band.height();
    qint64 itemTop = from.top;
    JobReading reading;
    reading.item = [&](const PaperItem &item) {
        painter.draw(item, itemTop);
        itemTop += paperRowsOf(item, scale);
        return itemTop < bottom;
    };
    return readJob(job, from.offset, reading);
}

} // namespace velkora
