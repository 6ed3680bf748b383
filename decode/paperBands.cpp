#include "paperBands.h"

#include "paperRenderer.h"

#include "printerBytes.h"

#include <algorithm>

namespace velkora {

namespace {

const qint64 bandBytes = 4 * 1024 * 1024;
// A band is read from at most this far before it, besides the item it starts in.
const qint64 bytesBetweenMarks = 64 * 1024;

} // namespace

PaperBands::PaperBands(const PaperLook &look)
    : scale(qMax(look.scale, 1))
    , asSent(look.asSent)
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
    pictures = false;
    if (!job.seek(0))
        return false;
    PictureRuns runs(scale);
    // The marks noted since the run under way began, told its extent once it ends.
    int firstMarkOfRun = 0;
    const auto ended = [&](const PictureRun &run) {
        if (run.isEmpty())
            return;
        pictures = true;
        for (int i = firstMarkOfRun; i < marks.size(); ++i)
            if (run.holds(marks.at(i).top))
                marks[i].run = run;
    };
    JobReading reading;
    reading.warning = warning;
    reading.item = [&](const PaperItem &item) {
        if (runs.open().isEmpty())
            firstMarkOfRun = marks.size();
        const bool farFromMark = marks.isEmpty() || paperRows - marks.last().top >= rowsInBand
                                 || item.offset - marks.last().offset >= bytesBetweenMarks;
        if (farFromMark && paperRows < maxRows)
            marks.append(Mark{item.offset, paperRows, PictureRun()});
        ended(runs.follow(item, paperRows));
        paperRows += paperRowsOf(item, scale);
        return true;
    };
    if (!readJob(job, 0, reading))
        return false;
    ended(runs.finish());
    return true;
}

bool PaperBands::readFrom(QIODevice &job, qint64 top, const std::function<bool(const PaperItem &, qint64)> &item) const
{
    const auto after = std::upper_bound(marks.cbegin(), marks.cend(), top,
                                        [](qint64 row, const Mark &mark) { return row < mark.top; });
    if (after == marks.cbegin())
        return true;
    const Mark &from = *(after - 1);
    if (!job.seek(from.offset))
        return false;
    qint64 itemTop = from.top;
    JobReading reading;
    reading.item = [&](const PaperItem &read) {
        const qint64 readTop = itemTop;
        itemTop += paperRowsOf(read, scale);
        return item(read, readTop);
    };
    return readJob(job, from.offset, reading);
}

bool PaperBands::runsMeeting(QIODevice &job, qint64 top, qint64 bottom, QVector<PictureRun> &runs) const
{
    runs.clear();
    const auto meets = [&](const PictureRun &run) {
        if (!run.isEmpty() && run.bottom > top && run.top < bottom)
            runs.append(run);
    };
    PictureRuns finder(scale);
    // A run under way at a mark is known whole from it: a long run ends far below.
    PictureRun known;
    auto mark = marks.cbegin();
    const bool read = readFrom(job, top, [&](const PaperItem &item, qint64 itemTop) {
        while (mark != marks.cend() && mark->offset < item.offset)
            ++mark;
        if (mark != marks.cend() && mark->offset == item.offset && !mark->run.isEmpty()
            && (finder.open().isEmpty() || finder.open().top == mark->run.top))
            known = mark->run;
        if (!known.isEmpty() && itemTop >= known.bottom) {
            meets(known);
            known = PictureRun();
            finder.finish();
        }
        if (itemTop >= bottom && (finder.open().isEmpty() || !known.isEmpty()))
            return false;
        if (known.isEmpty())
            meets(finder.follow(item, itemTop));
        else
            finder.follow(item, itemTop);
        return true;
    });
    meets(known.isEmpty() ? finder.finish() : known);
    return read;
}

bool PaperBands::drawTurned(QIODevice &job, const PictureRun &run, qint64 top, qint64 bottom,
                            PaperBandPainter &painter) const
{
    // The run's rows that turn into top to bottom.
    const qint64 from = run.top + run.bottom - bottom;
    const qint64 to = run.top + run.bottom - top;
    return readFrom(job, from, [&](const PaperItem &item, qint64 itemTop) {
        if (itemTop >= to)
            return false;
        const qint64 rows = paperRowsOf(item, scale);
        if (run.holds(itemTop) && itemTop + rows > from)
            painter.draw(turnedBack(item), run.turnedTop(itemTop, rows));
        return true;
    });
}

bool PaperBands::draw(QIODevice &job, qint64 top, QImage &band) const
{
    PaperBandPainter painter(band, top, scale);
    const qint64 bottom = top + band.height();
    QVector<PictureRun> runs;
    if (!asSent && pictures && !runsMeeting(job, top, bottom, runs))
        return false;
    // Everything but the runs that reach past the band, in one reading.
    auto run = runs.cbegin();
    const bool read = readFrom(job, top, [&](const PaperItem &item, qint64 itemTop) {
        if (itemTop >= bottom)
            return false;
        while (run != runs.cend() && run->bottom <= itemTop)
            ++run;
        const qint64 rows = paperRowsOf(item, scale);
        if (run == runs.cend() || !run->holds(itemTop))
            painter.draw(item, itemTop);
        else if (run->top >= top && run->bottom <= bottom)
            painter.draw(turnedBack(item), run->turnedTop(itemTop, rows));
        return true;
    });
    if (!read)
        return false;
    for (const PictureRun &reaching : runs) {
        if (reaching.top < top || reaching.bottom > bottom) {
            if (!drawTurned(job, reaching, qMax(top, reaching.top), qMin(bottom, reaching.bottom), painter))
                return false;
        }
    }
    return true;
}

} // namespace velkora
