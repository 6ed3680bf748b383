#include "printThroughPlugin.h"

#include "delivery/delivery.h"
#include "paper/paperLength.h"
#include "support/stopRequest.h"

#include <QtCore/QtMath>

#include <cmath>

namespace velkora {

namespace {

struct Printing
{
    std::shared_ptr<Transport> transport;
    PluginLoader plugin;
};

Outcome<Done> prepare(const PrintOptions &options, Printing &printing)
{
    const Outcome<std::shared_ptr<Transport>> transport = transportFor(options.delivery);
    if (transport.failed())
        return transport.failure();
    printing.transport = transport.value();
    stopRequest::watch();
    return printing.plugin.load(options.pluginPath);
}

Outcome<Done> withinPaperLimit(qint64 paper, const PrintOptions &options)
{
    if (paper <= qint64(std::llround(options.maxPaperMetres * dotsPerMetre)))
        return done;
    return Failure(ExitStatus::Input, QStringLiteral("the job takes %1 of paper, more than --max-length %2 allows; "
                                                     "give --max-length %3 to print it")
                                          .arg(paperMetres(paper), QString::number(options.maxPaperMetres))
                                          .arg(qCeil(double(paper) / dotsPerMetre)));
}

} // namespace

Outcome<Done> printThroughPlugin(const PrintOptions &options, const MakeJob &makeJob)
{
    Printing printing;
    const Outcome<Done> prepared = prepare(options, printing);
    if (prepared.failed())
        return prepared;
    QVector<QByteArray> sendList;
    const Outcome<Done> made = makeJob(printing.plugin, sendList);
    if (made.failed())
        return made;
    const qint64 paper = paperDots(sendList);
    const Outcome<Done> fits = withinPaperLimit(paper, options);
    if (fits.failed())
        return fits;
    return deliver(sendList, *printing.transport, options.delivery.showProgress, paperMetres(paper));
}

Outcome<Done> printBlocksThroughPlugin(const PrintOptions &options, const MakeBlocks &makeBlocks)
{
    Printing printing;
    const Outcome<Done> prepared = prepare(options, printing);
    if (prepared.failed())
        return prepared;

    JobSize size;
    qint64 paper = 0;
    {
        Outcome<std::unique_ptr<ChunkBlocks>> counted = makeBlocks(printing.plugin);
        if (counted.failed())
            return counted.failure();
        for (;;) {
            const Outcome<QVector<QByteArray>> block = counted.value()->next();
            if (block.failed())
                return block.failure();
            if (block.value().isEmpty())
                break;
            size.chunks += block.value().size();
            for (const QByteArray &chunk : block.value())
                size.bytes += chunk.size();
            paper += paperDots(block.value());
        }
    }
    const Outcome<Done> fits = withinPaperLimit(paper, options);
    if (fits.failed())
        return fits;

    Outcome<std::unique_ptr<ChunkBlocks>> sent = makeBlocks(printing.plugin);
    if (sent.failed())
        return sent.failure();
    return deliver(*sent.value(), size, *printing.transport, options.delivery.showProgress, paperMetres(paper));
}

} // namespace velkora
