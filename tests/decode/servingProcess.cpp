#include "servingProcess.h"

#include "withoutDisplay.h"

#include <QtCore/QRegularExpression>

Server::Server(const QStringList &arguments)
    : Server(startWithoutDisplay(QStringList{QStringLiteral("serve")} + arguments))
{
}

Server::Server(std::unique_ptr<QProcess> started)
    : process(std::move(started))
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
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(log);
    return quint16(match.captured(1).toUInt());
}
