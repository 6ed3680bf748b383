#include "printQueueTransport.h"

#include "messageWords.h"
#include "processControl.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>

namespace velkora {

namespace {

const char jobTitle[] = "velkora-print";

// httpSetTimeout calls this when the scheduler has taken no data for the whole timeout;
// 0 gives the wait up.
int giveUp(http_t *, void *timedOut)
{
    *static_cast<bool *>(timedOut) = true;
    return 0;
}

// The library's sentences end in a full stop; the messages go on after them.
QString lastError()
{
    const char *reason = cupsLastErrorString();
    return withoutFullStop(reason && *reason ? QString::fromLocal8Bit(reason)
                                             : QString::fromLocal8Bit(std::strerror(errno)));
}

// The library's connect gives up with EHOSTDOWN once every address of the scheduler has
// refused or not answered, and keeps its text as the last error: that says no more than
// that nothing answered, where "Host is down" would send the user to a machine that is up.
QString connectError()
{
    const QString reason = lastError();
    if (reason == withoutFullStop(QString::fromLocal8Bit(std::strerror(EHOSTDOWN))))
        return QStringLiteral("no print system answers at that address");
    return reason;
}

// The library leaves its last error as it was when a wait gives up.
QString lastError(bool timedOut, int timeoutMs)
{
    return timedOut ? QStringLiteral("no answer within %1 ms").arg(timeoutMs) : lastError();
}

// HOST:PORT, or the path of the scheduler's local socket.
QString schedulerName()
{
    const QString server = QString::fromLocal8Bit(cupsServer());
    return server.startsWith(QLatin1Char('/')) ? server : QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

// A connection of its own, not the library's shared one: the connect timeout is ours.
http_t *connectToScheduler(int connectTimeoutMs)
{
    int cancelled = 0;
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectTimeoutMs, &cancelled);
}

// Create-Job asked on this connection: cupsCreateJob first looks the queue up on the
// library's shared connection, whose waits no timeout of ours bounds. The job's id, or 0.
int createJob(http_t *http, const QByteArray &name)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.constData());
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobTitle);
    ipp_t *response = cupsDoRequest(http, request, "/");
    ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const int number = cupsLastError() <= IPP_STATUS_OK_CONFLICTING && id ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    return number;
}

Failure unreachable(const QString &why)
{
    return Failure(ExitStatus::Delivery,
                   QStringLiteral("cannot reach the print system at %1: %2").arg(schedulerName(), why));
}

} // namespace

struct PrintQueueTransport::Job
{
    http_t *http = nullptr;
    int id = 0;
    bool timedOut = false;
    bool ended = false;
    qint64 written = 0;
};

PrintQueueTransport::PrintQueueTransport(const QString &queueName, int connectTimeout, int writeTimeout)
    : queue(queueName)
    , connectTimeoutMs(connectTimeout)
    , writeTimeoutMs(writeTimeout)
    , job(std::make_unique<Job>())
{
}

PrintQueueTransport::~PrintQueueTransport()
{
    if (job->http)
        httpClose(job->http);
    if (job->id == 0 || job->ended)
        return;
    // The scheduler drops a document cut off, but would keep the job waiting for one.
    http_t *http = connectToScheduler(connectTimeoutMs);
    if (!http)
        return;
    httpSetTimeout(http, writeTimeoutMs / 1000.0, giveUp, &job->timedOut);
    cupsCancelJob2(http, queue.toUtf8().constData(), job->id, 0);
    httpClose(http);
}

Outcome<Done> PrintQueueTransport::open()
{
    job->http = connectToScheduler(connectTimeoutMs);
    if (!job->http)
        return unreachable(connectError());
    // Every wait of the library for the scheduler, to take bytes or to answer, ends
    // after this; the socket's own send and receive timeouts are set to it too.
    httpSetTimeout(job->http, writeTimeoutMs / 1000.0, giveUp, &job->timedOut);
    const QByteArray name = queue.toUtf8();
    job->id = createJob(job->http, name);
    if (job->id == 0
        || cupsStartDocument(job->http, name.constData(), job->id, jobTitle, CUPS_FORMAT_RAW, 1)
               != HTTP_STATUS_CONTINUE)
        return Failure(ExitStatus::Delivery, QStringLiteral("cannot print to the queue %1: %2")
                                                 .arg(queue, lastError(job->timedOut, writeTimeoutMs)));
    return done;
}

// A chunk at a time, so that a stop is taken between chunks; the run is then pushed out
// of the library's buffer, and what went counts as handed over. An empty chunk (a blank
// line's) is not written: the upload is chunked, and a write of no bytes ends it.
Outcome<Done> PrintQueueTransport::write(const ChunkRun &run)
{
    int start = 0;
    for (const int end : run.ends) {
        if (end == start)
            continue;
        if (start > 0 && stopRequest::signalNumber() != 0)
            return stopRequest::stopped();
        if (cupsWriteRequestData(job->http, run.bytes.constData() + start, size_t(end - start)) != HTTP_STATUS_CONTINUE)
            break;
        job->written += end - start;
        start = end;
    }
    if (start == run.bytes.size() && httpFlushWrite(job->http) >= 0) {
        handed = job->written;
        return done;
    }
    const QString why = job->timedOut ? QStringLiteral("the print system took no data for %1 ms").arg(writeTimeoutMs)
                                      : QStringLiteral("the print system stopped taking the job: %1").arg(lastError());
    if (stopRequest::signalNumber() != 0)
        return Failure(ExitStatus::Stopped, stopRequest::stopped().message() + QStringLiteral("; ") + why);
    return Failure(ExitStatus::Delivery, QStringLiteral("the queue %1: %2").arg(queue, why));
}

Outcome<Done> PrintQueueTransport::finish()
{
    if (cupsFinishDocument(job->http, queue.toUtf8().constData()) != IPP_STATUS_OK)
        return Failure(ExitStatus::Delivery, QStringLiteral("the queue %1 did not take the job: %2")
                                                 .arg(queue, lastError(job->timedOut, writeTimeoutMs)));
    job->ended = true;
    return done;
}

Outcome<QStringList> printQueueNames(int connectTimeoutMs)
{
    http_t *http = connectToScheduler(connectTimeoutMs);
    if (!http)
        return unreachable(connectError());
    bool timedOut = false;
    httpSetTimeout(http, connectTimeoutMs / 1000.0, giveUp, &timedOut);
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    const ipp_status_t status = cupsLastError();
    QStringList names;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names.append(QString::fromUtf8(dests[i].name));
    cupsFreeDests(count, dests);
    httpClose(http);
    if (timedOut || (count == 0 && status >= IPP_STATUS_ERROR_BAD_REQUEST && status != IPP_STATUS_ERROR_NOT_FOUND))
        return unreachable(lastError(timedOut, connectTimeoutMs));
    names.sort();
    return names;
}

} // namespace velkora
