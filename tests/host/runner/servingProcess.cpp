#include "servingProcess.h"

#include "resourceLimitedProcess.h"
#include "withoutDisplay.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

Server::Server(const QStringList &arguments) : Server(arguments, environmentWithoutDisplay())
{
}

Server::Server(const QStringList &arguments, const QProcessEnvironment &environment)
    : process(startVelkoraPrint(withReadyFile(arguments), environment))
{
    process->setReadChannel(QProcess::StandardError);
}

Server::Server(const QStringList &arguments, int resource, rlim_t limit)
    : process(std::make_unique<ResourceLimitedProcess>(withReadyFile(arguments), resource, limit,
                                                       environmentWithoutDisplay()))
{
    process->setReadChannel(QProcess::StandardError);
    process->start();
    process->waitForStarted(hungMs);
}

QStringList Server::withReadyFile(const QStringList &arguments) const
{
    return QStringList{QStringLiteral("serve"), QStringLiteral("--ready-file"), readyFile()} + arguments;
}

Server::~Server()
{
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished();
    }
}

bool Server::waitUntil(const std::function<bool()> &fact)
{
    // The log read as it comes, so that serve never waits on a full pipe meanwhile; the
    // fact looked at each time it grows, and at least every tenth of a second.
    QDeadlineTimer hung(hungMs);
    for (;;) {
        readLog();
        if (fact())
            return true;
        if (process->state() == QProcess::NotRunning || hung.hasExpired()) {
            readLog();
            return fact();
        }
        process->waitForReadyRead(100);
    }
}

bool Server::waitForSaved(int count)
{
    return waitUntil([&]() { return readyValue(QStringLiteral("saved")).toInt() >= count; });
}

bool Server::waitForDrawn(int count)
{
    return waitUntil([&]() { return readyValue(QStringLiteral("drawn")).toInt() >= count; });
}

bool Server::waitForState(const QString &state)
{
    return waitUntil([&]() { return readyValue(QStringLiteral("state")) == state; });
}

bool Server::waitForFile(const QString &path)
{
    return waitUntil([&]() { return QFileInfo::exists(path); });
}

bool Server::waitForEnd()
{
    const bool ended = process->state() == QProcess::NotRunning || process->waitForFinished(hungMs);
    readLog();
    return ended;
}

void Server::readLog()
{
    while (process->waitForReadyRead(0)) {
    }
    log += QString::fromUtf8(process->readAllStandardError());
}

QString Server::readyValue(const QString &key) const
{
    QFile file(readyFile());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return QString();
}

QString Server::ready(const QString &key)
{
    // serve writes the file before its first line in the log: each line is a time to look.
    for (;;) {
        if (QFile::exists(readyFile()))
            return readyValue(key);
        log += QString::fromUtf8(process->readAllStandardError());
        if (!process->waitForReadyRead(hungMs) && process->bytesAvailable() == 0 && !QFile::exists(readyFile()))
            return QString();
        log += QString::fromUtf8(process->readAllStandardError());
    }
}

quint16 Server::port()
{
    const QString address = ready(QStringLiteral("printer"));
    return quint16(address.mid(address.lastIndexOf(QLatin1Char(':')) + 1).toUInt());
}

quint16 Server::webPort()
{
    QString address = ready(QStringLiteral("page"));
    address.chop(1);
    return quint16(address.mid(address.lastIndexOf(QLatin1Char(':')) + 1).toUInt());
}

VelkoraPrintRun sendText(quint16 port, const QByteArray &text)
{
    return runWithoutDisplay({QStringLiteral("text"), QStringLiteral("-"), QStringLiteral("--to"),
                              QStringLiteral("tcp://127.0.0.1:%1").arg(port)},
                             text);
}

bool connectAndSend(QTcpSocket &client, quint16 port, const QByteArray &bytes)
{
    client.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!client.waitForConnected(hungMs))
        return false;
    client.write(bytes);
    return client.waitForBytesWritten(hungMs);
}

RawClient::~RawClient()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool RawClient::connectTo(quint16 port)
{
    descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return descriptor >= 0 && ::connect(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

bool RawClient::send(const QByteArray &bytes)
{
    for (qint64 sent = 0; sent < bytes.size();) {
        const ssize_t count = ::send(descriptor, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            sawReset = true;
            return false;
        }
        sent += count;
    }
    return true;
}

void RawClient::endSending()
{
    ::shutdown(descriptor, SHUT_WR);
}

void RawClient::reset()
{
    const linger now = {1, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(descriptor);
    descriptor = -1;
}

RawClient::End RawClient::waitForEnd()
{
    for (;;) {
        pollfd watched = {descriptor, POLLIN, 0};
        const int ready = ::poll(&watched, 1, hungMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return Hung;
        char bytes[4096];
        const ssize_t count = ::recv(descriptor, bytes, sizeof bytes, 0);
        if (count == 0)
            return sawReset ? Reset : Closed;
        if (count < 0 && errno != EINTR)
            return Reset;
    }
}

RawClient::End deliver(quint16 port, const QByteArray &bytes)
{
    RawClient client;
    if (!client.connectTo(port))
        return RawClient::Hung;
    client.send(bytes);
    client.endSending();
    return client.waitForEnd();
}
