#ifndef VELKORA_DELIVERY_TCPTRANSPORT_H
#define VELKORA_DELIVERY_TCPTRANSPORT_H

// A network printer taking raw jobs on a TCP port (9100 by convention).

#include "transport.h"

#include <QtNetwork/QTcpSocket>

namespace velkora {

struct TcpSettings
{
    QString host;
    quint16 port = 9100;
    int connectTimeoutMs = 5000;
    int writeTimeoutMs = 30000;
    // How long the printer has, after the job's last byte, to close its side.
    int closeTimeoutMs = 3000;
    // Further connection attempts after the first, each after a longer pause.
    int retries = 2;
};

class TcpTransport : public Transport
{
public:
    explicit TcpTransport(const TcpSettings &settings);
    // A job that did not end whole is cut off with a reset, so the printer does not
    // take what it got for a whole job; one that a stop ended on a whole chunk that the
    // printer's system acknowledged is closed, as the reset would throw away what the
    // printer has not read yet, wherever that ends.
    ~TcpTransport() override;
    TcpTransport(const TcpTransport &) = delete;
    TcpTransport &operator=(const TcpTransport &) = delete;

    Outcome<Done> open() override;
    Outcome<Done> write(const ChunkRun &run) override;
    int longestRun() const override;
    Outcome<Done> finish() override;
    // Lets what the system holds go to the printer, within the write timeout.
    Outcome<Done> endAfterStop() override;
    // What the printer's system has acknowledged: the rest may never arrive, and the
    // printer itself may keep less.
    qint64 deliveredBytes() const override;
    QString deliveredMeaning() const override { return QStringLiteral("acknowledged by the printer's network stack"); }

private:
    QString address() const;
    Outcome<Done> awaitPrinterClose();

    TcpSettings settings;
    QTcpSocket socket;
    // The job went whole, and the printer closed or was given its time to.
    bool ended = false;
    bool shutDown = false;
    // What was written ends where a chunk ends.
    bool wholeChunks = true;
    qint64 written = 0;
};

} // namespace velkora

#endif
