#include "delivery.h"

#include "progress.h"
#include "support/stopRequest.h"

namespace velkora {

namespace {

struct Delivered
{
    DeliveredCount count;
    JobSize size;
};

Failure withCount(const Failure &failure, const Transport &transport, const Delivered &job, qint64 chunks, qint64 bytes)
{
    if (!transport.printsAsItGoes())
        return failure;
    const bool whole = job.count == DeliveredCount::Bytes ? bytes == job.size.bytes : chunks == job.size.chunks;
    const QString rest = whole ? QString() : QStringLiteral(", the rest not sent");
    if (job.count == DeliveredCount::Bytes)
        return Failure(failure.status(), QStringLiteral("%1; delivered %2 of %3 bytes%4")
                                             .arg(failure.message())
                                             .arg(bytes)
                                             .arg(job.size.bytes)
                                             .arg(rest));
    return Failure(failure.status(), QStringLiteral("%1; delivered %2 of %3 chunks (%4 bytes)%5")
                                         .arg(failure.message())
                                         .arg(chunks)
                                         .arg(job.size.chunks)
                                         .arg(bytes)
                                         .arg(rest));
}

Failure changedJob(const JobSize &size)
{
    return Failure(ExitStatus::Input, QStringLiteral("the job came out other than the %1 chunks (%2 bytes) counted "
                                                     "before it was sent: its input changed meanwhile")
                                          .arg(size.chunks)
                                          .arg(size.bytes));
}

class WholeList : public ChunkBlocks
{
public:
    explicit WholeList(const QVector<QByteArray> &list) : sendList(list) {}

    Outcome<QVector<QByteArray>> next() override
    {
        QVector<QByteArray> block;
        block.swap(sendList);
        return block;
    }

private:
    QVector<QByteArray> sendList;
};

} // namespace

Outcome<Done> deliver(ChunkBlocks &blocks, const JobSize &size, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count)
{
    const Delivered job{count, size};
    // A job file is begun on the disk as it opens, and must then be cleaned away;
    // opening a printer sends nothing, so until it is open a stop may end all at once.
    if (!transport.printsAsItGoes())
        stopRequest::defer();
    const Outcome<Done> opened = transport.open();
    if (opened.failed())
        return opened.failure();
    stopRequest::defer();

    Progress progress(size.chunks, size.bytes, paper, showProgress);
    qint64 chunks = 0;
    qint64 bytes = 0;
    for (;;) {
        const Outcome<QVector<QByteArray>> block = blocks.next();
        if (block.failed())
            return withCount(block.failure(), transport, job, chunks, bytes);
        if (block.value().isEmpty())
            break;
        if (chunks + block.value().size() > size.chunks)
            return withCount(changedJob(size), transport, job, chunks, bytes);
        for (const QByteArray &chunk : block.value()) {
            if (stopRequest::signalNumber() != 0)
                return withCount(stopRequest::stopped(), transport, job, chunks, bytes);
            const Outcome<Done> written = transport.write(chunk);
            if (written.failed())
                return withCount(written.failure(), transport, job, chunks, bytes);
            ++chunks;
            bytes += chunk.size();
            progress.sent(chunks, bytes);
        }
    }
    if (chunks != size.chunks || bytes != size.bytes)
        return withCount(changedJob(size), transport, job, chunks, bytes);
    const Outcome<Done> finished = transport.finish();
    if (finished.failed())
        return withCount(finished.failure(), transport, job, chunks, bytes);
    return done;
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
