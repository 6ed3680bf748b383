#include "connectionAcceptor.h"

#include "sockets.h"
#include "listenAddress.h"
#include "processControl.h"
#include "messageWords.h"

#include <QtCore/QMetaObject>
#include <QtNetwork/QTcpServer>

namespace velkora {

namespace {

// Out of descriptors or memory, the connection stays queued and is taken on a later try.
const int retryMs = 100;
// While taking all, the server holds none pending: each is handed over as it is taken.
const int pendingWhileTaking = 1;

const int perConnection = 2;
// Drawing a job reads its file, writes a PNG and opens fonts; the log and the toolkit
// may open a few more.
const int reserved = 32;

} // namespace

Outcome<int> connectionsWithinDescriptorLimit(int wanted, const std::function<void(const QString &)> &log)
{
    const std::optional<FileHandleCount> handles = fileHandleCount();
    if (!handles)
        return wanted;
    const long limit = handles->limit;
    const int open = handles->open >= 0 ? handles->open : reserved;
    const long room = (limit - open - reserved) / perConnection;
    if (room < 1)
        return Failure(
            ExitStatus::Serving,
            QStringLiteral("the file-handle limit of %1 (ulimit -n) leaves no room for a connection; raise it")
                .arg(limit));
    if (room >= wanted)
        return wanted;
    log(QStringLiteral("takes at most %1 at once, for the file-handle limit of %2 (ulimit -n)")
            .arg(counted(room, "connection", "connections"))
            .arg(limit));
    return int(room);
}

// Hands each client's descriptor over as the toolkit takes it, without a QTcpSocket:
// the job reads the descriptor itself.
class ConnectionAcceptor::Server : public QTcpServer
{
public:
    explicit Server(ConnectionAcceptor &acceptor) : acceptor(acceptor) {}

protected:
    void incomingConnection(qintptr descriptor) override { acceptor.adopt(descriptor); }

private:
    ConnectionAcceptor &acceptor;
};

ConnectionAcceptor::ConnectionAcceptor(QObject *context, std::function<void(qintptr)> onConnection,
                                       std::function<void(const QString &)> log)
    : context(context)
    , onConnection(std::move(onConnection))
    , log(std::move(log))
    , server(std::make_unique<Server>(*this))
{
    server->setMaxPendingConnections(pendingWhileTaking);
    QObject::connect(server.get(), &QTcpServer::acceptError, server.get(), [this]() { acceptFailed(); });
    retry.setSingleShot(true);
    retry.setInterval(retryMs);
    QObject::connect(&retry, &QTimer::timeout, server.get(), [this]() { takeMore(); });
}

ConnectionAcceptor::~ConnectionAcceptor()
{
    close();
}

Outcome<Done> ConnectionAcceptor::listen(const QHostAddress &address, quint16 port, int cap)
{
    maxConnections = cap;
    const Outcome<qintptr> socket = listeningSocket(address, port);
    if (socket.failed())
        return socket.failure().about(QStringLiteral("cannot listen on %1").arg(addressText(address, port)));
    if (!server->setSocketDescriptor(socket.value())) {
        closeSocket(socket.value());
        return Failure(ExitStatus::Serving, QStringLiteral("cannot listen on %1: %2")
                                                .arg(addressText(address, port), server->errorString()));
    }
    boundAddress = addressText(address, server->serverPort());
    return done;
}

bool ConnectionAcceptor::isOpen() const
{
    return server->isListening();
}

void ConnectionAcceptor::adopt(qintptr descriptor)
{
    ++connections;
    QMetaObject::invokeMethod(
        context, [this, descriptor]() { onConnection(descriptor); }, Qt::QueuedConnection);
    if (finishing && (stillQueued > 0 ? --stillQueued == 0 : clientsWaiting(server->socketDescriptor()) == 0)) {
        holdBack();
        QMetaObject::invokeMethod(
            context,
            [this]() {
                close();
                onDrained();
            },
            Qt::QueuedConnection);
        return;
    }
    if (connections >= maxConnections)
        holdBack();
}

void ConnectionAcceptor::holdBack()
{
    server->pauseAccepting();
    // QTcpServer takes every client waiting before it looks at the pause again, but none
    // past its limit of pending connections.
    server->setMaxPendingConnections(0);
}

void ConnectionAcceptor::acceptFailed()
{
    // The toolkit stops taking clients after a failure; a client that reset its connection
    // before it was taken is no reason to.
    if (server->serverError() != QAbstractSocket::SocketResourceError) {
        takeMore();
        return;
    }
    if (!retry.isActive())
        log(QStringLiteral("cannot take a connection now: %1; it waits").arg(server->errorString()));
    retry.start();
}

void ConnectionAcceptor::takeMore()
{
    if (!server->isListening() || connections >= maxConnections || (finishing && stillQueued == 0) || retry.isActive())
        return;
    server->setMaxPendingConnections(pendingWhileTaking);
    server->resumeAccepting();
}

void ConnectionAcceptor::connectionEnded()
{
    --connections;
    takeMore();
}

int ConnectionAcceptor::finishQueue(std::function<void()> drained)
{
    if (!server->isListening()) {
        drained();
        return 0;
    }
    const int waiting = clientsWaiting(server->socketDescriptor());
    closeQueue(server->socketDescriptor());
    if (waiting == 0) {
        close();
        drained();
        return 0;
    }
    onDrained = std::move(drained);
    finishing = true;
    stillQueued = waiting;
    return waiting;
}

void ConnectionAcceptor::close()
{
    retry.stop();
    server->close();
}

} // namespace velkora
