#include "tcpTransport.h"

#include "deviceIo.h"
#include "sockets.h"
#include "fileSystem.h"
#include "processControl.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>

#include <cstdio>
#include <iterator>

namespace velkora {

namespace {

// Half a second, doubling up to eight: a printer that is just waking up gets time,
// and a wrong address does not keep the caller long.
const unsigned long pausesMs[] = {500, 1000, 2000, 4000, 8000};

// What the system may hold of the job: all of it goes on to the printer after a stop,
// which waits for it, and a printer takes this in a second or two. The system would
// otherwise let it grow to megabytes for a printer that reads slowly. Two segments of a
// loopback or jumbo-frame link (64 KiB), at least: a queue that holds one alone waits
// out the receiver's delayed acknowledgement (40 ms) for each (a 21 MB job took 14 s on
// 127.0.0.1 with 32 KiB).
const int sendQueueBytes = 128 * 1024;

unsigned long pauseAfterAttempt(int attempt)
{
    return pausesMs[qMin(attempt, int(std::size(pausesMs))) - 1];
}

} // namespace

TcpTransport::TcpTransport(const TcpSettings &tcpSettings) : settings(tcpSettings)
{
}

TcpTransport::~TcpTransport()
{
    if (ended || socket.socketDescriptor() < 0)
        return;
    tcpSocket::resetOnClose(socket.socketDescriptor());
    socket.abort();
}

QString TcpTransport::address() const
{
    return settings.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(settings.host).arg(settings.port)
                                                    : QStringLiteral("%1:%2").arg(settings.host).arg(settings.port);
}

Outcome<Done> TcpTransport::open()
{
    const int attempts = settings.retries + 1;
    for (int attempt = 1;; ++attempt) {
        socket.connectToHost(settings.host, settings.port, QIODevice::WriteOnly);
        if (socket.waitForConnected(settings.connectTimeoutMs)) {
            socket.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, sendQueueBytes);
            return done;
        }
        if (attempt == attempts)
            break;
        socket.abort();
        passPauseGate();
        QThread::msleep(pauseAfterAttempt(attempt));
    }
    const QString reason = socket.error() == QAbstractSocket::SocketTimeoutError
                               ? QStringLiteral("no answer within %1 ms").arg(settings.connectTimeoutMs)
                               : socket.errorString();
    return Failure(ExitStatus::Delivery,
                   QStringLiteral("cannot connect to %1 (%2 %3): %4")
                       .arg(address())
                       .arg(attempts)
                       .arg(attempts == 1 ? QStringLiteral("attempt") : QStringLiteral("attempts"), reason));
}

// Written to the connected socket directly: the toolkit's own wait for the bytes to
// go cannot be ended by a stop signal.
Outcome<Done> TcpTransport::write(const ChunkRun &run)
{
    const DescriptorWrite outcome = writeWithin(tcpSocket::writeHandle(socket.socketDescriptor()), run,
                                                settings.writeTimeoutMs);
    written += outcome.written;
    wholeChunks = outcome.result == DescriptorWrite::done || outcome.result == DescriptorWrite::stopped;
    if (outcome.result == DescriptorWrite::done)
        return done;
    return unfinishedWrite(
        outcome, QStringLiteral("the printer at %1 took no data for %2 ms").arg(address()).arg(settings.writeTimeoutMs),
        QStringLiteral("the connection to %1 broke: %2").arg(address(), outcome.reason()));
}

int TcpTransport::longestRun() const
{
    return tcpSocket::longestRun();
}

// A printer that cannot take the job resets the connection; one that has it closes
// its side. Whatever the printer says meanwhile (status bytes) is read and let go.
Outcome<Done> TcpTransport::awaitPrinterClose()
{
    const tcpSocket::PeerEnd end = tcpSocket::awaitPeerEnd(socket.socketDescriptor(),
                                                           QDeadlineTimer(settings.closeTimeoutMs));
    switch (end.kind) {
    case tcpSocket::PeerEnd::closed:
        return done;
    case tcpSocket::PeerEnd::stopped:
        return stopRequest::stopped();
    case tcpSocket::PeerEnd::stillOpen:
        std::fprintf(stderr,
                     "velkora-print: the printer at %s kept the connection open %d ms after the job's last "
                     "byte; counted as delivered\n",
                     address().toLocal8Bit().constData(), settings.closeTimeoutMs);
        return done;
    case tcpSocket::PeerEnd::reset:
        return Failure(ExitStatus::Delivery,
                       QStringLiteral("the printer at %1 reset the connection after the job").arg(address()));
    case tcpSocket::PeerEnd::failed:
        break;
    }
    return Failure(ExitStatus::Delivery,
                   QStringLiteral("the connection to %1 broke: %2").arg(address(), systemErrorText(end.error)));
}

// A chunk cut short is reset all the same: the printer has part of it whatever is done.
Outcome<Done> TcpTransport::endAfterStop()
{
    if (ended || !wholeChunks || socket.socketDescriptor() < 0)
        return done;
    switch (tcpSocket::awaitAcknowledged(socket.socketDescriptor(), written, shutDown,
                                         QDeadlineTimer(settings.writeTimeoutMs))) {
    // Where the system cannot tell, the close leaves the rest to it: it sends on after it.
    case tcpSocket::Drain::acknowledged:
    case tcpSocket::Drain::unknown:
        ended = true;
        return done;
    case tcpSocket::Drain::reset:
        return Failure(ExitStatus::Stopped, QStringLiteral("the printer at %1 reset the connection").arg(address()));
    case tcpSocket::Drain::timedOut:
        break;
    }
    return Failure(ExitStatus::Stopped,
                   QStringLiteral("the printer at %1 had not taken all that was sent %2 ms after the stop, and the "
                                  "connection was reset")
                       .arg(address())
                       .arg(settings.writeTimeoutMs));
}

qint64 TcpTransport::deliveredBytes() const
{
    return tcpSocket::acknowledged(socket.socketDescriptor(), written, shutDown);
}

// The job's end is told by shutting down the sending side, as a printer's raw port
// expects, and the printer's own close awaited, as CUPS's socket backend does.
Outcome<Done> TcpTransport::finish()
{
    const int error = tcpSocket::shutDownSending(socket.socketDescriptor());
    if (error != 0)
        return Failure(ExitStatus::Delivery,
                       QStringLiteral("the connection to %1 broke: %2").arg(address(), systemErrorText(error)));
    shutDown = true;
    const Outcome<Done> closed = awaitPrinterClose();
    if (closed.failed())
        return closed;
    ended = true;
    socket.abort();
    return done;
}

} // namespace velkora
