#include "delivery.h"

#include "progress.h"
#include "support/stopRequest.h"

namespace velkora {

namespace {

struct Delivered
{
    DeliveredCount count;
    int totalChunks;
    qint64 totalBytes;
};

Failure withCount(const Failure &failure, const Transport &transport, const Delivered &job, int chunks, qint64 bytes)
{
    if (!transport.printsAsItGoes())
        return failure;
    if (job.count == DeliveredCount::Bytes)
        return Failure(failure.status(), QStringLiteral("%1; delivered %2 of %3 bytes, the rest not sent")
                                             .arg(failure.message())
                                             .arg(bytes)
                                             .arg(job.totalBytes));
    return Failure(failure.status(), QStringLiteral("%1; delivered %2 of %3 chunks (%4 bytes), the rest not sent")
                                         .arg(failure.message())
                                         .arg(chunks)
                                         .arg(job.totalChunks)
                                         .arg(bytes));
}

} // namespace

Outcome<Done> deliver(const QVector<QByteArray> &sendList, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count)
{
    qint64 totalBytes = 0;
    for (const QByteArray &chunk : sendList)
        totalBytes += chunk.size();

    // A job file is begun on the disk as it opens, and must then be cleaned away;
    // opening a printer sends nothing, so until it is open a stop may end all at once.
    if (!transport.printsAsItGoes())
        stopRequest::defer();
    const Outcome<Done> opened = transport.open();
    if (opened.failed())
        return opened.failure();
    stopRequest::defer();

    const Delivered job{count, sendList.size(), totalBytes};
    Progress progress(sendList.size(), totalBytes, paper, showProgress);
    qint64 bytes = 0;
    for (int i = 0; i < sendList.size(); ++i) {
        if (stopRequest::signalNumber() != 0)
            return withCount(stopRequest::stopped(), transport, job, i, bytes);
        const Outcome<Done> written = transport.write(sendList.at(i));
        if (written.failed())
            return withCount(written.failure(), transport, job, i, bytes);
        bytes += sendList.at(i).size();
        progress.sent(i + 1, bytes);
    }
    const Outcome<Done> finished = transport.finish();
    if (finished.failed())
        return withCount(finished.failure(), transport, job, sendList.size(), bytes);
    return done;
}

} // namespace velkora
