#include "paperLimit.h"

#include "paper/paperLength.h"

#include <paperRows.h>
#include <printerBytes.h>

#include <QtCore/QtMath>

#include <cmath>

namespace velkora {

Outcome<QString> paperWithinLimit(qint64 paper, double maxPaperMetres)
{
    if (paper > qint64(std::llround(maxPaperMetres * dotsPerMetre)))
        return Failure(ExitStatus::Input, QStringLiteral("the job takes %1 of paper, more than --max-length %2 allows; "
                                                         "give --max-length %3 to print it")
                                              .arg(paperMetres(paper), QString::number(maxPaperMetres))
                                              .arg(qCeil(double(paper) / dotsPerMetre)));
    return paperMetres(paper);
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
