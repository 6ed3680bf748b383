#include "printQueueTransport.h"

#include "processControl.h"
#include "fileSystem.h"

#include <windows.h>
#include <winspool.h>

#include <vector>

namespace velkora {

namespace {

const wchar_t jobTitle[] = L"velkora-print";

LPWSTR wide(const QString &text)
{
    return reinterpret_cast<LPWSTR>(const_cast<ushort *>(text.utf16()));
}

} // namespace

struct PrintQueueTransport::Job
{
    HANDLE printer = nullptr;
    DWORD id = 0;
    bool ended = false;
    qint64 written = 0;
};

// The spooler is local: a job is written into its spool file, which no printer can
// stall, so the write timeout has nothing to bound here; the connect timeout neither,
// since opening a queue of a print server is the spooler's own connection.
PrintQueueTransport::PrintQueueTransport(const QString &queueName, int connectTimeout, int writeTimeout)
    : queue(queueName)
    , connectTimeoutMs(connectTimeout)
    , writeTimeoutMs(writeTimeout)
    , job(std::make_unique<Job>())
{
}

PrintQueueTransport::~PrintQueueTransport()
{
    if (!job->printer)
        return;
    if (job->id != 0 && !job->ended) {
        SetJobW(job->printer, job->id, 0, nullptr, JOB_CONTROL_DELETE);
        EndDocPrinter(job->printer);
    }
    ClosePrinter(job->printer);
}

Outcome<Done> PrintQueueTransport::open()
{
    if (!OpenPrinterW(wide(queue), &job->printer, nullptr)) {
        job->printer = nullptr;
        return Failure(ExitStatus::Delivery,
                       QStringLiteral("cannot print to the queue %1: %2").arg(queue, lastSystemError()));
    }
    DOC_INFO_1W document = {const_cast<LPWSTR>(jobTitle), nullptr, const_cast<LPWSTR>(L"RAW")};
    job->id = StartDocPrinterW(job->printer, 1, reinterpret_cast<LPBYTE>(&document));
    if (job->id == 0)
        return Failure(ExitStatus::Delivery,
                       QStringLiteral("cannot print to the queue %1: %2").arg(queue, lastSystemError()));
    return done;
}

// An empty chunk (a blank line's) carries nothing, and is not asked of the spooler: a
// write of no bytes is left to what the printer's port makes of it.
Outcome<Done> PrintQueueTransport::write(const ChunkRun &run)
{
    int start = 0;
    for (const int end : run.ends) {
        if (end == start)
            continue;
        if (start > 0 && stopRequest::signalNumber() != 0)
            return stopRequest::stopped();
        DWORD taken = 0;
        const BOOL wrote = WritePrinter(job->printer, const_cast<char *>(run.bytes.constData() + start),
                                        DWORD(end - start), &taken);
        job->written += taken;
        handed = job->written;
        if (!wrote || taken != DWORD(end - start))
            return Failure(ExitStatus::Delivery, QStringLiteral("the queue %1: the print system stopped taking the "
                                                                "job: %2")
                                                     .arg(queue, lastSystemError()));
        start = end;
    }
    return done;
}

Outcome<Done> PrintQueueTransport::finish()
{
    if (!EndDocPrinter(job->printer))
        return Failure(ExitStatus::Delivery,
                       QStringLiteral("the queue %1 did not take the job: %2").arg(queue, lastSystemError()));
    job->ended = true;
    return done;
}

Outcome<QStringList> printQueueNames(int)
{
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed > 0 && !EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count))
        return Failure(ExitStatus::Delivery, QStringLiteral("cannot list the print queues: %1").arg(lastSystemError()));
    QStringList names;
    const auto *printers = reinterpret_cast<const PRINTER_INFO_4W *>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        names.append(QString::fromWCharArray(printers[i].pPrinterName));
    names.sort();
    return names;
}

} // namespace velkora
