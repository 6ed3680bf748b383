#include "jobsAtOnce.h"

#include "servingProcess.h"
#include "testFiles.h"

#include <QtCore/QDir>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <memory>
#include <vector>

QByteArray numberedJob(int n)
{
    const QByteArray dotLine = QByteArray("\x1B\x56\x00\x48", 4) + QByteArray(72, char(n));
    return QByteArray("job ") + QByteArray::number(n) + "\r\n" + dotLine.repeated(n % 10 == 0 ? 2000 : n % 40);
}

bool sendAtOnce(const QVector<quint16> &ports, const QList<QByteArray> &jobs)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < jobs.size(); ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QStringLiteral("127.0.0.1"), ports.at(i % ports.size()));
    }
    for (const std::unique_ptr<QTcpSocket> &socket : sockets)
        if (!socket->waitForConnected(hungMs))
            return false;
    for (int i = 0; i < jobs.size(); ++i)
        sockets.at(size_t(i))->write(jobs.at(i));
    for (const std::unique_ptr<QTcpSocket> &socket : sockets)
        while (socket->bytesToWrite() > 0)
            if (!socket->waitForBytesWritten(hungMs))
                return false;
    for (const std::unique_ptr<QTcpSocket> &socket : sockets) {
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState && !socket->waitForDisconnected(hungMs))
            return false;
    }
    return true;
}

QList<QByteArray> savedJobs(const QString &folder)
{
    QList<QByteArray> saved;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.bin")}, QDir::Files))
        saved << readFile(dir.filePath(name));
    std::sort(saved.begin(), saved.end());
    return saved;
}
