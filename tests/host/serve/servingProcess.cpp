#include "servingProcess.h"

#include "resourceLimitedProcess.h"
#include "withoutDisplay.h"

#include <QtCore/QRegularExpression>

Server::Server(const QStringList &arguments)
    : Server(startWithoutDisplay(QStringList{QStringLiteral("serve")} + arguments))
{
}

Server::Server(std::unique_ptr<QProcess> started) : process(std::move(started))
{
    process->setReadChannel(QProcess::StandardError);
}

Server::~Server()
{
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished();
    }
}

bool Server::waitFor(const QString &text, int count)
{
    // An event loop that turned meanwhile may have read the log already.
    log += QString::fromUtf8(process->readAllStandardError());
    while (log.count(text) < count) {
        if (!process->waitForReadyRead(hungMs) && process->bytesAvailable() == 0)
            return false;
        log += QString::fromUtf8(process->readAllStandardError());
    }
    return true;
}

quint16 Server::port()
{
    if (!waitFor(QStringLiteral("listening on ")))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(log);
    return quint16(match.captured(1).toUInt());
}

std::unique_ptr<QProcess> startServeUnderLimit(const QStringList &arguments, int resource, rlim_t limit)
{
    auto process = std::make_unique<ResourceLimitedProcess>(QStringList{QStringLiteral("serve")} + arguments, resource,
                                                            limit, environmentWithoutDisplay());
    process->start();
    process->waitForStarted(hungMs);
    return process;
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
