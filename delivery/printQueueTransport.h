#ifndef VELKORA_DELIVERY_PRINTQUEUETRANSPORT_H
#define VELKORA_DELIVERY_PRINTQUEUETRANSPORT_H

// The system's print queue, printer:NAME: a CUPS queue on Linux, a printer of the
// Windows spooler on Windows, the build taking one of the two. The job goes to it raw,
// as the printer is to read it; the queue's own driver, if it has one, is bypassed.

#include "transport.h"

#include <QtCore/QStringList>

#include <memory>

namespace velkora {

class PrintQueueTransport : public Transport
{
public:
    PrintQueueTransport(const QString &queue, int connectTimeoutMs, int writeTimeoutMs);
    // A job that did not end whole is cancelled in the queue, so that none of it prints.
    ~PrintQueueTransport() override;
    PrintQueueTransport(const PrintQueueTransport &) = delete;
    PrintQueueTransport &operator=(const PrintQueueTransport &) = delete;

    // Fails with the system's reason for a queue that is not there.
    Outcome<Done> open() override;
    Outcome<Done> write(const ChunkRun &run) override;
    Outcome<Done> finish() override;
    // What the print system has taken from this process; when it reaches the printer is
    // the system's business.
    qint64 deliveredBytes() const override { return handed; }
    QString deliveredMeaning() const override { return QStringLiteral("handed to the print system"); }

private:
    struct Job;

    QString queue;
    int connectTimeoutMs;
    int writeTimeoutMs;
    std::unique_ptr<Job> job;
    qint64 handed = 0;
};

// The names of the system's print queues, for --list-printers.
Outcome<QStringList> printQueueNames(int connectTimeoutMs);

} // namespace velkora

#endif
