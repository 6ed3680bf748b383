/*
 * Has the plug-in make a job and sends it, with nothing sent until the job is complete and within
 * the paper allowed. prepare reads the destination and loads the plug-in for both entry points.
 * printThroughPlugin holds the job in memory as one list, while printBlocksThroughPlugin takes it
 * in blocks and keeps them on disk: in the job file itself, or in a spool that deliver then reads.
 */
#include "printThroughPlugin.h"

#include "delivery.h"
#include "jobSpool.h"
#include "paperLimit.h"
#include "processControl.h"

namespace velkora {

namespace {

// Declared first in both functions below, so it is destroyed last, and the plug-in is still there
// while blocks made with it are in use.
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
    // Comes before the plug-in is loaded, so that a signal during the loading is noticed as well.
    stopRequest::watch();
    return printing.plugin.load(options.pluginPath);
}

// A job file is written as the job is made, into the temporary file beside it that is
// put in its place only once all of the job is made and takes no more paper than
// allowed; else it is removed. It is written as the delivery writes: in runs of whole
// chunks.
Outcome<Done> makeIntoJobFile(ChunkBlocks &made, Transport &jobFile, double maxPaperMetres)
{
    stopRequest::defer();
    const Outcome<Done> opened = jobFile.open();
    if (opened.failed())
        return opened;
    JobCount count;
    ChunkRun run;
    // Writes the chunks gathered so far as one run and empties it for the next. An empty run
    // writes nothing, so a job without chunks needs no case of its own.
    const auto writeRun = [&]() -> Outcome<Done> {
        if (run.ends.isEmpty())
            return done;
        const Outcome<Done> written = jobFile.write(run);
        run.bytes.resize(0);
        run.ends.resize(0);
        return written;
    };
    for (;;) {
        const Outcome<QVector<QByteArray>> block = made.next();
        if (block.failed())
            return block.failure();
        if (block.value().isEmpty())
            break;
        // Signals are looked at between blocks. Returning here leaves out finish, so the job file
        // is not put in its place.
        if (stopRequest::signalNumber() != 0)
            return stopRequest::stopped();
        count.add(block.value());
        for (const QByteArray &chunk : block.value()) {
            // The run is written before a chunk that would take it over runBytes, so no chunk is
            // split. A chunk larger than runBytes finds the run empty and goes in alone.
            if (!run.ends.isEmpty() && run.bytes.size() + chunk.size() > runBytes) {
                const Outcome<Done> written = writeRun();
                if (written.failed())
                    return written;
            }
            run.bytes += chunk;
            // Ends are counted from the start of the run: chunks of 3 and 5 bytes give 3 and 8.
            run.ends.append(run.bytes.size());
        }
    }
    const Outcome<Done> written = writeRun();
    if (written.failed())
        return written;
    // The paper is known only when the last block is counted, and it must be checked before
    // finish, which puts the file in its place.
    const Outcome<QString> metres = count.paperWithin(maxPaperMetres);
    if (metres.failed())
        return metres.failure();
    return jobFile.finish();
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
    // The list is moved away here, so it has to be counted before.
    WholeList blocks(std::move(sendList));
    return deliver(blocks, count.size(), *printing.transport, options.delivery.showProgress, paper.value());
}

Outcome<Done> printBlocksThroughPlugin(const PrintOptions &options, const MakeBlocks &makeBlocks)
{
    Printing printing;
    const Outcome<Done> prepared = prepare(options, printing);
    if (prepared.failed())
        return prepared;
    const Outcome<std::unique_ptr<ChunkBlocks>> made = makeBlocks(printing.plugin);
    if (made.failed())
        return made.failure();
    if (!printing.transport->printsAsItGoes())
        return makeIntoJobFile(*made.value(), *printing.transport, options.maxPaperMetres);

    // deliver needs the size of the whole job and its paper before the first byte goes out, so the
    // blocks wait here until the last one is counted.
    JobSpool spool;
    JobCount count;
    for (;;) {
        const Outcome<QVector<QByteArray>> block = made.value()->next();
        if (block.failed())
            return block.failure();
        if (block.value().isEmpty())
            break;
        count.add(block.value());
        const Outcome<Done> spooled = spool.append(block.value());
        if (spooled.failed())
            return spooled.failure();
    }
    const Outcome<QString> metres = count.paperWithin(options.maxPaperMetres);
    if (metres.failed())
        return metres.failure();
    // Reads from the spool, which must therefore outlive the delivery.
    const std::unique_ptr<ChunkBlocks> spooled = spool.blocks();
    return deliver(*spooled, count.size(), *printing.transport, options.delivery.showProgress, metres.value());
}

} // namespace velkora
