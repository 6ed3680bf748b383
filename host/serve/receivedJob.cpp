#include "receivedJob.h"

#include <QtNetwork/QHostAddress>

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

} // namespace

ReceivedJob::ReceivedJob(QTcpSocket *socket, const QString &temporaryPath, qint64 maxBytes, int idleTimeoutMs,
                         std::function<void(ReceivedJob *)> onEnd)
    : socket(socket), jobFile(temporaryPath), maxBytes(maxBytes), onEnd(std::move(onEnd)), peerName(peerOf(socket))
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

Outcome<Done> ReceivedJob::start()
{
    // NewOnly does not follow a link or reuse a file someone placed under the name.
    if (!jobFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Failure(ExitStatus::Output, writeFailure());
    socket->setReadBufferSize(readBufferBytes);
    QObject::connect(socket, &QTcpSocket::readyRead, [this]() { readAvailable(); });
    QObject::connect(socket, &QTcpSocket::disconnected, [this]() {
        readAvailable();
        if (socket->error() == QAbstractSocket::RemoteHostClosedError || socket->error() == QAbstractSocket::UnknownSocketError)
            finish(Complete, QString());
        else
            finish(Broken, QStringLiteral("the connection failed: %1").arg(socket->errorString()));
    });
    QObject::connect(&idleTimer, &QTimer::timeout, [this]() {
        // The loop may have been busy drawing another job: bytes waiting unread are no idleness.
        if (socket->waitForReadyRead(0) || ended)
            return;
        finish(Idle, QStringLiteral("nothing arrived for %1 s").arg(idleTimer.interval() / 1000.0));
    });
    idleTimer.start();
    // Bytes may have arrived before the job was set up.
    readAvailable();
    return done;
}

void ReceivedJob::stop()
{
    finish(Stopped, QStringLiteral("the printer stopped"));
}

void ReceivedJob::readAvailable()
{
    while (!ended && socket->bytesAvailable() > 0) {
        idleTimer.start();
        // One byte past the limit is enough to know the job is too large.
        const QByteArray chunk = socket->read(qMin(readBufferBytes, maxBytes - bytes + 1));
        const qint64 kept = qMin<qint64>(chunk.size(), maxBytes - bytes);
        if (jobFile.write(chunk.constData(), kept) != kept) {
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
    return QStringLiteral("cannot write %1: %2").arg(jobFile.fileName(), jobFile.errorString());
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
    if (!jobFile.flush() && end != Broken) {
        end = Broken;
        why = writeFailure();
    }
    idleTimer.stop();
    socket->disconnect();
    if (end != Complete)
        socket->abort();
    jobFile.close();
    onEnd(this);
}

} // namespace velkora
