#include "printThroughPlugin.h"

#include "delivery/delivery.h"
#include "paperLimit.h"
#include "support/stopRequest.h"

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

// The plug-in's list, made whole, handed on as one block.
class WholeList : public ChunkBlocks
{
public:
    explicit WholeList(QVector<QByteArray> list) : sendList(std::move(list)) {}

    Outcome<QVector<QByteArray>> next() override
    {
        QVector<QByteArray> block;
        block.swap(sendList);
        return block;
    }

private:
    QVector<QByteArray> sendList;
};

// The blocks of the reading that counts the job are gone once it is counted.
Outcome<JobCount> countMade(const MakeBlocks &makeBlocks, PluginLoader &plugin)
{
    const Outcome<std::unique_ptr<ChunkBlocks>> blocks = makeBlocks(plugin);
    if (blocks.failed())
        return blocks.failure();
    return countBlocks(*blocks.value());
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
    JobCount count;
    count.add(sendList);
    const Outcome<QString> paper = count.paperWithin(options.maxPaperMetres);
    if (paper.failed())
        return paper.failure();
    WholeList blocks(std::move(sendList));
    return deliver(blocks, count.size(), *printing.transport, options.delivery.showProgress, paper.value());
}

Outcome<Done> printBlocksThroughPlugin(const PrintOptions &options, const MakeBlocks &makeBlocks)
{
    Printing printing;
    const Outcome<Done> prepared = prepare(options, printing);
    if (prepared.failed())
        return prepared;

    const Outcome<JobCount> count = countMade(makeBlocks, printing.plugin);
    if (count.failed())
        return count.failure();
    const Outcome<QString> metres = count.value().paperWithin(options.maxPaperMetres);
    if (metres.failed())
        return metres.failure();

    Outcome<std::unique_ptr<ChunkBlocks>> sent = makeBlocks(printing.plugin);
    if (sent.failed())
        return sent.failure();
    return deliver(*sent.value(), count.value().size(), *printing.transport, options.delivery.showProgress,
                   metres.value());
}

} // namespace velkora
