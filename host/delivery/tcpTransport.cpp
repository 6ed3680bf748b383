#include "tcpTransport.h"

#include "descriptorWriting.h"

#include <QtCore/QThread>

#include <iterator>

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
Outcome<Done> TcpTransport::write(const QByteArray &chunk)
{
    const DescriptorWrite outcome = writeWithin(int(socket.socketDescriptor()), chunk.constData(), chunk.size(),
                                                settings.writeTimeoutMs);
    if (outcome.result == DescriptorWrite::done)
        return done;
    return unfinishedWrite(
        outcome, QStringLiteral("the printer at %1 took no data for %2 ms").arg(address()).arg(settings.writeTimeoutMs),
        QStringLiteral("the connection to %1 broke: %2").arg(address(), outcome.reason()));
}

Outcome<Done> TcpTransport::finish()
{
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(settings.writeTimeoutMs);
    return done;
}

} // namespace velkora
