#include "paperLimit.h"

#include "paperRows.h"
#include "printerBytes.h"

#include <cmath>

namespace velkora {

namespace {

qint64 limitDots(double maxPaperMetres)
{
    return std::llround(maxPaperMetres * dotsPerMetre);
}

// "12.5 m", "0.03 m".
QString paperMetres(qint64 dots)
{
    const double metres = double(dots) / dotsPerMetre;
    return QStringLiteral("%1 m").arg(metres, 0, 'f', metres < 1 ? 2 : 1);
}

// The length as paperMetres shows it, with as many more decimals as it takes to show it
// longer than shorter: "12.0 m, more than --max-length 12 allows" would read as none, and
// "12.0 m; give --max-length 13" as too much. A dot row is 0.125 mm: six decimals show
// every length whole.
QString lengthOver(qint64 paper, double shorter)
{
    const double metres = double(paper) / dotsPerMetre;
    int decimals = metres < 1 ? 2 : 1;
    while (decimals < 6 && QString::number(metres, 'f', decimals).toDouble() <= shorter)
        ++decimals;
    return QStringLiteral("%1 m").arg(metres, 0, 'f', decimals);
}

} // namespace

qint64 mostJobBytes(double maxPaperMetres)
{
    return limitDots(maxPaperMetres) * rasterRowCommandSize;
}

Outcome<QString> paperWithinLimit(qint64 paper, double maxPaperMetres, JobPaper counted)
{
    if (paper <= limitDots(maxPaperMetres))
        return paperMetres(paper);
    const QString takes = counted == JobPaper::whole ? QStringLiteral("takes") : QStringLiteral("takes at least");
    // The whole metres that hold it: with them, the same count passes.
    const qint64 needed = (paper + dotsPerMetre - 1) / dotsPerMetre;
    if (needed > longestMaxLength)
        return Failure(ExitStatus::Input, QLatin1String(maxLengthSetting),
                       {QStringLiteral("the job %1 %2 of paper, more than the %3 m ")
                            .arg(takes, lengthOver(paper, maxPaperMetres))
                            .arg(longestMaxLength),
                        QStringLiteral(" allows at most; print it in parts")});
    return Failure(ExitStatus::Input, QLatin1String(maxLengthSetting),
                   {QStringLiteral("the job %1 %2 of paper, more than ")
                        .arg(takes, lengthOver(paper, qMax(maxPaperMetres, double(needed - 1)))),
                    QStringLiteral(" %1 allows; give ").arg(maxPaperMetres),
                    QStringLiteral(" %1%2 to print it")
                        .arg(needed)
                        .arg(counted == JobPaper::whole ? QString() : QStringLiteral(" or more"))});
}

void JobCount::add(const QVector<QByteArray> &chunks)
{
    jobSize.chunks += chunks.size();
    for (const QByteArray &chunk : chunks) {
        jobSize.bytes += chunk.size();
        paper.add(chunk);
    }
}

Outcome<QString> JobCount::paperWithin(double maxPaperMetres) const
{
    return paperWithinLimit(paper.dots(), maxPaperMetres);
}

Outcome<JobSize> countRuns(ChunkRuns &runs)
{
    JobSize size;
    for (;;) {
        const Outcome<ChunkRun> run = runs.next();
        if (run.failed())
            return run.failure();
        if (run.value().ends.isEmpty())
            return size;
        size.chunks += run.value().ends.size();
        size.bytes += run.value().bytes.size();
    }
}

Outcome<QVector<QByteArray>> wholeSendList(ChunkBlocks &blocks, double maxPaperMetres)
{
    QVector<QByteArray> sendList;
    JobCount count;
    const Outcome<Done> taken = takeEachBlock(blocks, [&](const QVector<QByteArray> &block) -> Outcome<Done> {
        count.add(block);
        const Outcome<QString> within = count.paperWithin(maxPaperMetres);
        if (within.failed())
            return within.failure();
        sendList += block;
        return done;
    });
    if (taken.failed())
        return taken.failure();
    return sendList;
}

Outcome<QVector<QByteArray>> wholeSendList(ChunkRuns &runs, double maxPaperMetres)
{
    // Each run as the block of its chunks.
    class RunBlocks : public ChunkBlocks
    {
    public:
        explicit RunBlocks(ChunkRuns &chunkRuns) : runs(chunkRuns) {}

        Outcome<QVector<QByteArray>> next() override
        {
            const Outcome<ChunkRun> run = runs.next();
            if (run.failed())
                return run.failure();
            QVector<QByteArray> block;
            int start = 0;
            for (const int end : run.value().ends) {
                block.append(run.value().bytes.mid(start, end - start));
                start = end;
            }
            return block;
        }

    private:
        ChunkRuns &runs;
    } blocks(runs);
    return wholeSendList(blocks, maxPaperMetres);
}

} // namespace velkora
