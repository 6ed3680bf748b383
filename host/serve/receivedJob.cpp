#include "receivedJob.h"

#include <QtNetwork/QHostAddress>

#include <sys/socket.h>

namespace velkora {

namespace {

// What one connection may hold in memory before the socket stops reading.
const qint64 readBufferBytes = 64 * 1024;

QString peerOf(const QTcpSocket *socket)
{
    const QHostAddress address = socket->peerAddress();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(socket->peerPort());
}

void resetConnection(QTcpSocket *socket)
{
    const linger now = {1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    socket->abort();
}

} // namespace

ReceivedJob::ReceivedJob(QTcpSocket *socket, FileMaker makeFile, qint64 maxBytes, int idleTimeoutMs,
                         std::function<void(ReceivedJob *)> onEnd)
    : socket(socket)
    , makeFile(std::move(makeFile))
    , maxBytes(maxBytes)
    , onEnd(std::move(onEnd))
    , peerName(peerOf(socket))
{
    idleTimer.setSingleShot(true);
    idleTimer.setInterval(idleTimeoutMs);
}

ReceivedJob::~ReceivedJob()
{
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

void ReceivedJob::start()
{
    socket->setReadBufferSize(readBufferBytes);
    QObject::connect(socket, &QTcpSocket::readyRead, [this]() { readAvailable(); });
    QObject::connect(socket, &QTcpSocket::disconnected, [this]() {
        readAvailable();
        if (socket->error() == QAbstractSocket::RemoteHostClosedError
            || socket->error() == QAbstractSocket::UnknownSocketError)
            finish(Complete, QString());
        else
            finish(Broken, QStringLiteral("the connection failed: %1").arg(socket->errorString()));
    });
    QObject::connect(&idleTimer, &QTimer::timeout, [this]() {
        // Bytes waiting unread are no idleness.
        if (socket->waitForReadyRead(0) || ended)
            return;
        finish(Idle, QStringLiteral("nothing arrived for %1 s").arg(idleTimer.interval() / 1000.0));
    });
    idleTimer.start();
    // Bytes may have arrived before the job was set up.
    readAvailable();
}

void ReceivedJob::stop()
{
    finish(Stopped, QStringLiteral("the printer stopped"));
}

void ReceivedJob::stopUnlessStarted()
{
    // Bytes still in the system's buffers have arrived as much as those read.
    if (!ended)
        socket->waitForReadyRead(0);
    readAvailable();
    if (!jobFile)
        stop();
}

void ReceivedJob::readAvailable()
{
    while (!ended && socket->bytesAvailable() > 0) {
        idleTimer.start();
        // One byte past the limit is enough to know the job is too large.
        const QByteArray chunk = socket->read(qMin(readBufferBytes, maxBytes - bytes + 1));
        if (chunk.isEmpty())
            return;
        QString why;
        if (!jobFile && !(jobFile = makeFile(*this, why))) {
            finish(Lost, why);
            return;
        }
        const qint64 kept = qMin<qint64>(chunk.size(), maxBytes - bytes);
        if (!jobFile->write(chunk.constData(), kept)) {
            finish(Broken, writeFailure());
            return;
        }
        bytes += kept;
        if (kept < chunk.size()) {
            finish(TooLarge, QStringLiteral("it is larger than --max-bytes %1").arg(maxBytes));
            return;
        }
    }
}

QString ReceivedJob::writeFailure() const
{
    return QStringLiteral("cannot write %1: %2").arg(jobFile->path(), jobFile->errorString());
}

void ReceivedJob::finish(Ending ending, const QString &reason)
{
    if (ended)
        return;
    ended = true;
    end = ending;
    why = reason;
    // The file's last bytes leave its buffer only now: a job the disk did not take
    // whole is no complete job.
    if (jobFile && !jobFile->flush() && end != Broken) {
        end = Broken;
        why = writeFailure();
    }
    idleTimer.stop();
    socket->disconnect();
    // Reset, not closed: a sender still writing sees its write fail rather than
    // take the job for delivered.
    if (end != Complete)
        resetConnection(socket);
    onEnd(this);
}

} // namespace velkora
