#include "receivedJob.h"

#include <QtNetwork/QHostAddress>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velkora {

namespace {

// What one connection reads at a time, and the most it holds in memory.
const qint64 readBufferBytes = 64 * 1024;
// Pieces read before the event loop turns again, so that one fast sender does not
// hold up the others.
const int piecesAtATime = 16;

QString peerOf(int descriptor)
{
    sockaddr_storage storage;
    socklen_t length = sizeof storage;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&storage), &length) != 0)
        return QStringLiteral("a client that is gone");
    const QHostAddress address(reinterpret_cast<const sockaddr *>(&storage));
    const quint16 port = ntohs(storage.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port
                                                             : reinterpret_cast<sockaddr_in *>(&storage)->sin_port);
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ReceivedJob::ReceivedJob(int descriptor, FileMaker makeFile, qint64 maxBytes, int idleTimeoutMs,
                         std::function<void(ReceivedJob *)> onEnd, QObject *parent)
    : QObject(parent)
    , descriptor(descriptor)
    , makeFile(std::move(makeFile))
    , notifier(descriptor, QSocketNotifier::Read, this)
    , maxBytes(maxBytes)
    , onEnd(std::move(onEnd))
    , peerName(peerOf(descriptor))
{
    notifier.setEnabled(false);
    idleTimer.setSingleShot(true);
    idleTimer.setInterval(idleTimeoutMs);
}

ReceivedJob::~ReceivedJob()
{
    closeConnection(false);
}

void ReceivedJob::start()
{
    connect(&notifier, &QSocketNotifier::activated, this, [this]() { readAvailable(); });
    connect(&idleTimer, &QTimer::timeout, this, [this]() {
        // Bytes waiting unread are no idleness: reading them starts the time again.
        readAvailable();
        if (!ended && !idleTimer.isActive())
            finish(Idle, QStringLiteral("nothing arrived for %1 s").arg(idleTimer.interval() / 1000.0));
    });
    idleTimer.start();
    notifier.setEnabled(true);
    // Bytes may have arrived before the job was set up.
    readAvailable();
}

void ReceivedJob::stop()
{
    finish(Stopped, QStringLiteral("the printer stopped"));
}

void ReceivedJob::stopUnlessStarted()
{
    // Bytes in the system's buffers have arrived as much as those read.
    readAvailable();
    if (!jobFile)
        stop();
}

void ReceivedJob::closeConnection(bool orderly)
{
    if (descriptor < 0)
        return;
    notifier.setEnabled(false);
    if (!orderly) {
        // Reset, not closed: a sender still writing, or waiting for the close, sees its
        // job fail rather than take it for delivered.
        const linger now = {1, 0};
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    ::close(descriptor);
    descriptor = -1;
}

void ReceivedJob::readAvailable()
{
    for (int piece = 0; piece < piecesAtATime; ++piece)
        if (!readChunk())
            return;
}

bool ReceivedJob::readChunk()
{
    if (ended || descriptor < 0)
        return false;
    // One byte past the limit is enough to know the job is too large.
    char chunk[readBufferBytes];
    const qint64 wanted = qMin(readBufferBytes, maxBytes - bytes + 1);
    const ssize_t count = ::recv(descriptor, chunk, size_t(wanted), MSG_DONTWAIT);
    if (count < 0) {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)
            return error == EINTR;
        finish(Broken, error == ECONNRESET ? QStringLiteral("the client reset the connection")
                                           : QStringLiteral("the connection failed: %1").arg(systemError(error)));
        return false;
    }
    if (count == 0) {
        finish(Complete, QString());
        return false;
    }
    idleTimer.start();
    if (!jobFile) {
        Outcome<std::unique_ptr<JobFile>> made = makeFile(*this);
        if (made.failed()) {
            finish(Lost, made.failure().message());
            return false;
        }
        jobFile = std::move(made.value());
    }
    const qint64 kept = qMin<qint64>(count, maxBytes - bytes);
    bytes += kept;
    const Outcome<Done> written = jobFile->write(chunk, kept);
    if (written.failed()) {
        finish(Broken, written.failure().message());
        return false;
    }
    if (kept < count) {
        finish(TooLarge, QStringLiteral("it is larger than --max-bytes %1").arg(maxBytes));
        return false;
    }
    return true;
}

void ReceivedJob::finish(Ending ending, const QString &reason)
{
    if (ended)
        return;
    ended = true;
    end = ending;
    why = reason;
    idleTimer.stop();
    notifier.setEnabled(false);
    onEnd(this);
}

} // namespace velkora
