#include "paperLimit.h"

#include "paper/paperLength.h"

#include <paperRows.h>
#include <printerBytes.h>

#include <cmath>

namespace velkora {

namespace {

qint64 limitDots(double maxPaperMetres)
{
    return std::llround(maxPaperMetres * dotsPerMetre);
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

Outcome<QString> paperWithinLimit(qint64 paper, double maxPaperMetres, JobPaper counted)
{
    if (paper <= limitDots(maxPaperMetres))
        return paperMetres(paper);
    const QString takes = counted == JobPaper::whole ? QStringLiteral("takes") : QStringLiteral("takes at least");
    // The whole metres that hold it: with them, the same count passes.
    const qint64 needed = (paper + dotsPerMetre - 1) / dotsPerMetre;
    if (needed > longestMaxLength)
        return Failure(ExitStatus::Input,
                       QStringLiteral("the job %1 %2 of paper, more than the %3 m --max-length allows at most; print "
                                      "it in parts")
                           .arg(takes, lengthOver(paper, maxPaperMetres))
                           .arg(longestMaxLength));
    return Failure(ExitStatus::Input,
                   QStringLiteral("the job %1 %2 of paper, more than --max-length %3 allows; give --max-length %4%5 to "
                                  "print it")
                       .arg(takes, lengthOver(paper, qMax(maxPaperMetres, double(needed - 1))),
                            QString::number(maxPaperMetres))
                       .arg(needed)
                       .arg(counted == JobPaper::whole ? QString() : QStringLiteral(" or more")));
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

Outcome<JobSize> countBlocks(ChunkBlocks &blocks)
{
    JobSize size;
    for (;;) {
        const Outcome<QVector<QByteArray>> block = blocks.next();
        if (block.failed())
            return block.failure();
        if (block.value().isEmpty())
            return size;
        size.chunks += block.value().size();
        for (const QByteArray &chunk : block.value())
            size.bytes += chunk.size();
    }
}

} // namespace velkora
