#include "printThroughPlugin.h"

#include "delivery/delivery.h"
#include "paperLimit.h"
#include "support/stopRequest.h"

#include <paperRows.h>

namespace velkora {

namespace {

struct Printing
{
    std::unique_ptr<Transport> transport;
    PluginLoader plugin;
};

Outcome<Done> prepare(const PrintOptions &options, Printing &printing)
{
    Outcome<std::unique_ptr<Transport>> transport = transportFor(options.delivery);
    if (transport.failed())
        return transport.failure();
    printing.transport = std::move(transport).take();
    stopRequest::watch();
    return printing.plugin.load(options.pluginPath);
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
    const Outcome<QString> paper = paperWithinLimit(sendList, options.maxPaperMetres);
    if (paper.failed())
        return paper.failure();
    return deliver(sendList, *printing.transport, options.delivery.showProgress, paper.value());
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
            paper += printer::paperDots(block.value());
        }
    }
    const Outcome<QString> metres = paperWithinLimit(paper, options.maxPaperMetres);
    if (metres.failed())
        return metres.failure();

    Outcome<std::unique_ptr<ChunkBlocks>> sent = makeBlocks(printing.plugin);
    if (sent.failed())
        return sent.failure();
    return deliver(*sent.value(), size, *printing.transport, options.delivery.showProgress, metres.value());
}

} // namespace velkora
