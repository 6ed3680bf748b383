#include "tcpTransport.h"

#include "descriptorWriting.h"
#include "support/stopRequest.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velkora {

namespace {

// Half a second, doubling up to eight: a printer that is just waking up gets time,
// and a wrong address does not keep the caller long.
const unsigned long pausesMs[] = {500, 1000, 2000, 4000, 8000};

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
    const linger now = {1, 0};
    ::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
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
        if (socket.waitForConnected(settings.connectTimeoutMs))
            return done;
        if (attempt == attempts)
            break;
        socket.abort();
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
    const DescriptorWrite outcome = writeWithin(int(socket.socketDescriptor()), run, settings.writeTimeoutMs);
    written += outcome.written;
    if (outcome.result == DescriptorWrite::done)
        return done;
    return unfinishedWrite(
        outcome, QStringLiteral("the printer at %1 took no data for %2 ms").arg(address()).arg(settings.writeTimeoutMs),
        QStringLiteral("the connection to %1 broke: %2").arg(address(), outcome.reason()));
}

// A printer that cannot take the job resets the connection; one that has it closes
// its side. Read on the descriptor: the toolkit reports a reset as an orderly close.
// Whatever the printer says meanwhile (status bytes) is read and let go.
Outcome<Done> TcpTransport::awaitPrinterClose()
{
    const int descriptor = int(socket.socketDescriptor());
    const QDeadlineTimer deadline(settings.closeTimeoutMs);
    for (;;) {
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {stopRequest::wakeHandle(), POLLIN, 0}};
        const int ready = ::poll(watched, watched[1].fd < 0 ? 1 : 2, int(deadline.remainingTime()));
        if (stopRequest::signalNumber() != 0)
            return stopRequest::stopped();
        if (ready < 0 && errno == EINTR)
            continue;
        // A printer that talks on and on is given no more time than a silent one.
        if (ready == 0 || deadline.hasExpired()) {
            std::fprintf(stderr,
                         "velkora-print: the printer at %s kept the connection open %d ms after the job's last "
                         "byte; counted as delivered\n",
                         address().toLocal8Bit().constData(), settings.closeTimeoutMs);
            return done;
        }
        char said[4096];
        const ssize_t got = ::read(descriptor, said, sizeof said);
        if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR)))
            continue;
        if (got == 0)
            return done;
        return Failure(ExitStatus::Delivery,
                       errno == ECONNRESET
                           ? QStringLiteral("the printer at %1 reset the connection after the job").arg(address())
                           : QStringLiteral("the connection to %1 broke: %2")
                                 .arg(address(), QString::fromLocal8Bit(std::strerror(errno))));
    }
}

qint64 TcpTransport::deliveredBytes() const
{
    int queued = 0;
    if (::ioctl(int(socket.socketDescriptor()), SIOCOUTQ, &queued) != 0)
        return 0;
    // Once the sending side is shut, the queue counts the FIN until it is acknowledged.
    if (shutDown && queued > 0)
        --queued;
    return written - queued;
}

// The job's end is told by shutting down the sending side, as a printer's raw port
// expects, and the printer's own close awaited, as CUPS's socket backend does.
Outcome<Done> TcpTransport::finish()
{
    if (::shutdown(int(socket.socketDescriptor()), SHUT_WR) != 0)
        return Failure(ExitStatus::Delivery, QStringLiteral("the connection to %1 broke: %2")
                                                 .arg(address(), QString::fromLocal8Bit(std::strerror(errno))));
    shutDown = true;
    const Outcome<Done> closed = awaitPrinterClose();
    if (closed.failed())
        return closed;
    ended = true;
    socket.abort();
    return done;
}

} // namespace velkora
