#include "delivery.h"

#include "stopRequest.h"

namespace velkora {

namespace {

Failure withCount(const Failure &failure, const Transport &transport, int chunks, int total, qint64 bytes)
{
    if (!transport.printsAsItGoes())
        return failure;
    return Failure(failure.status(), QStringLiteral("%1; delivered %2 of %3 chunks (%4 bytes), the rest not sent")
                                         .arg(failure.message())
                                         .arg(chunks)
                                         .arg(total)
                                         .arg(bytes));
}

} // namespace

Failure deliver(const QVector<QByteArray> &sendList, Transport &transport, bool showProgress, qint64 paperDots)
{
    qint64 totalBytes = 0;
    for (const QByteArray &chunk : sendList)
        totalBytes += chunk.size();

    // A job file is begun on the disk as it opens, and must then be cleaned away;
    // opening a printer sends nothing, so until it is open a stop may end all at once.
    if (!transport.printsAsItGoes())
        stopRequest::defer();
    if (const Failure failure = transport.open())
        return failure;
    stopRequest::defer();

    Progress progress(sendList.size(), totalBytes, paperDots, showProgress);
    qint64 bytes = 0;
    for (int i = 0; i < sendList.size(); ++i) {
        if (stopRequest::signalNumber() != 0)
            return withCount(stopRequest::stopped(), transport, i, sendList.size(), bytes);
        if (const Failure failure = transport.write(sendList.at(i)))
            return withCount(failure, transport, i, sendList.size(), bytes);
        bytes += sendList.at(i).size();
        progress.sent(i + 1, bytes);
    }
    if (const Failure failure = transport.finish())
        return withCount(failure, transport, sendList.size(), sendList.size(), bytes);
    return Failure();
}

} // namespace velkora
