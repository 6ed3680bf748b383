#include "delivery.h"

#include "progress.h"
#include "processControl.h"
#include "messageWords.h"

#include <deque>

namespace velkora {

namespace {

struct Delivered
{
    DeliveredCount count;
    JobSize size;
};

// The chunks whose bytes have all been delivered, as the transport counts delivered
// bytes. The ends of the chunks written since the last count are kept, no more: a
// transport holds back at most what its system's buffers take.
class DeliveredChunks
{
public:
    explicit DeliveredChunks(const Transport &transport) : transport(transport) {}

    void written(qint64 chunkEnd)
    {
        // A job file is never counted: it is all there or not at all.
        if (!transport.printsAsItGoes())
            return;
        ends.push_back(chunkEnd);
        if (qint64(ends.size()) >= countAt) {
            count();
            countAt = qMax<qint64>(minimumCountAt, 2 * qint64(ends.size()));
        }
    }
    void count()
    {
        const qint64 delivered = transport.deliveredBytes();
        while (!ends.empty() && ends.front() <= delivered) {
            ++chunks;
            bytes = ends.front();
            ends.pop_front();
        }
    }

    qint64 chunks = 0;
    qint64 bytes = 0;

private:
    static constexpr qint64 minimumCountAt = 1024;
    const Transport &transport;
    std::deque<qint64> ends;
    qint64 countAt = minimumCountAt;
};

Failure withCount(const Failure &failure, Transport &transport, const Delivered &job, DeliveredChunks &delivered)
{
    if (!transport.printsAsItGoes())
        return failure;
    QString message = withoutFullStop(failure.message());
    if (failure.status() == ExitStatus::Stopped) {
        const Outcome<Done> ended = transport.endAfterStop();
        if (ended.failed())
            message += QStringLiteral("; ") + withoutFullStop(ended.failure().message());
    }
    delivered.count();
    const bool whole = delivered.chunks == job.size.chunks && delivered.bytes == job.size.bytes;
    const QString rest = whole ? QString() : QStringLiteral(", the rest not sent");
    if (job.count == DeliveredCount::Bytes)
        return Failure(failure.status(),
                       QStringLiteral("%1; delivered %2 of %3 %4%5")
                           .arg(message)
                           .arg(delivered.bytes)
                           .arg(counted(job.size.bytes, "byte", "bytes"), transport.deliveredMeaning(), rest));
    return Failure(failure.status(),
                   QStringLiteral("%1; delivered %2 of %3 (%4 %5)%6")
                       .arg(message)
                       .arg(delivered.chunks)
                       .arg(counted(job.size.chunks, "chunk", "chunks"), counted(delivered.bytes, "byte", "bytes"),
                            transport.deliveredMeaning(), rest));
}

Failure changedJob(const JobSize &size)
{
    return Failure(ExitStatus::Input,
                   QStringLiteral("the job came out other than the %1 (%2) counted "
                                  "before it was sent: its input changed meanwhile")
                       .arg(counted(size.chunks, "chunk", "chunks"), counted(size.bytes, "byte", "bytes")));
}

// The chunks of blocks, gathered into runs of up to runLimit() as they come.
class GatheredRuns : public ChunkRuns
{
public:
    explicit GatheredRuns(ChunkBlocks &chunkBlocks) : blocks(chunkBlocks) {}

    Outcome<ChunkRun> next() override
    {
        ChunkRun run;
        run.bytes.reserve(runLimit());
        for (;;) {
            if (taken == block.size()) {
                if (ended)
                    return run;
                const Outcome<QVector<QByteArray>> got = blocks.next();
                if (got.failed())
                    return got.failure();
                block = got.value();
                taken = 0;
                ended = block.isEmpty();
                continue;
            }
            const QByteArray &chunk = block.at(taken);
            if (!run.ends.isEmpty() && run.bytes.size() + chunk.size() > runLimit())
                return run;
            run.bytes += chunk;
            run.ends.append(run.bytes.size());
            ++taken;
        }
    }

private:
    ChunkBlocks &blocks;
    QVector<QByteArray> block;
    int taken = 0;
    bool ended = false;
};

} // namespace

Outcome<Done> deliver(ChunkRuns &runs, const JobSize &size, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count)
{
    const Delivered job{count, size};
    runs.limitRunsTo(transport.longestRun());
    // A job file is begun on the disk as it opens, and must then be cleaned away;
    // opening a printer sends nothing, so until it is open a stop may end all at once.
    if (!transport.printsAsItGoes())
        stopRequest::defer();
    const Outcome<Done> opened = transport.open();
    if (opened.failed())
        return opened.failure();
    stopRequest::defer();

    Progress progress(size.chunks, size.bytes, paper, showProgress);
    DeliveredChunks delivered(transport);
    // What has been handed to the transport.
    qint64 chunks = 0;
    qint64 bytes = 0;
    for (;;) {
        const Outcome<ChunkRun> run = runs.next();
        if (run.failed())
            return withCount(run.failure(), transport, job, delivered);
        const ChunkRun &chunkRun = run.value();
        if (chunkRun.ends.isEmpty())
            break;
        if (chunks + chunkRun.ends.size() > size.chunks)
            return withCount(changedJob(size), transport, job, delivered);
        for (const int end : chunkRun.ends)
            delivered.written(bytes + end);
        if (stopRequest::signalNumber() != 0)
            return withCount(stopRequest::stopped(), transport, job, delivered);
        const Outcome<Done> written = transport.write(chunkRun);
        if (written.failed())
            return withCount(written.failure(), transport, job, delivered);
        chunks += chunkRun.ends.size();
        bytes += chunkRun.bytes.size();
        progress.sent(chunks, bytes);
    }
    if (chunks != size.chunks || bytes != size.bytes)
        return withCount(changedJob(size), transport, job, delivered);
    // The printer's end may be told of (a printer that keeps the connection open).
    progress.end();
    const Outcome<Done> finished = transport.finish();
    if (finished.failed())
        return withCount(finished.failure(), transport, job, delivered);
    return done;
}

Outcome<Done> deliver(ChunkBlocks &blocks, const JobSize &size, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count)
{
    GatheredRuns runs(blocks);
    return deliver(runs, size, transport, showProgress, paper, count);
}

Outcome<Done> deliver(const QVector<QByteArray> &sendList, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count)
{
    JobSize size;
    size.chunks = sendList.size();
    for (const QByteArray &chunk : sendList)
        size.bytes += chunk.size();
    WholeList blocks(sendList);
    return deliver(blocks, size, transport, showProgress, paper, count);
}

} // namespace velkora
