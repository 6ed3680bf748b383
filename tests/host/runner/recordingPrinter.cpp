#include "recordingPrinter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtNetwork/QTcpSocket>

RecordingPrinter::RecordingPrinter(qint64 hangUpAfter)
{
    connect(this, &QTcpServer::newConnection, this, [this, hangUpAfter] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            ++connections;
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++hangUps; });
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, hangUpAfter] {
                received += socket->readAll();
                if (hangUpAfter >= 0 && received.size() >= hangUpAfter)
                    socket->abort();
            });
        }
    });
}

QString RecordingPrinter::address() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(serverPort());
}

void RecordingPrinter::readToTheEnd()
{
    QDeadlineTimer guard(60000);
    while ((connections == 0 || hangUps < connections) && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}
