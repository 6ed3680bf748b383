#include "connectionAcceptor.h"

#include <QtCore/QDir>
#include <QtCore/QMetaObject>
#include <QtNetwork/QTcpServer>

#include <cerrno>
#include <climits>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velkora {

namespace {

// Out of descriptors or memory, the connection stays queued and is taken on a later try.
const int retryMs = 100;
// While taking all, the server holds none pending: each is handed over as it is taken.
const int pendingWhileTaking = 1;
// The system shortens the queue to its own limit (net.core.somaxconn).
const int longestQueue = 65535;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

socklen_t socketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &storage)
{
    std::memset(&storage, 0, sizeof storage);
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *six = reinterpret_cast<sockaddr_in6 *>(&storage);
        six->sin6_family = AF_INET6;
        six->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&six->sin6_addr, bytes.c, sizeof bytes.c);
        const QString scope = address.scopeId();
        bool isNumber = false;
        const uint index = scope.toUInt(&isNumber);
        six->sin6_scope_id = isNumber ? index : ::if_nametoindex(scope.toLatin1().constData());
        return sizeof *six;
    }
    auto *four = reinterpret_cast<sockaddr_in *>(&storage);
    four->sin_family = AF_INET;
    four->sin_port = htons(port);
    four->sin_addr.s_addr = htonl(address.toIPv4Address());
    return sizeof *four;
}

const int perConnection = 2;
// Drawing a job reads its file, writes a PNG and opens fonts; the log and the toolkit
// may open a few more.
const int reserved = 32;

int openDescriptors()
{
    // The listing holds one descriptor of its own while it runs.
    const int listed = QDir(QStringLiteral("/proc/self/fd"))
                           .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                           .size();
    return listed > 0 ? listed - 1 : reserved;
}

quint16 boundPort(int socket)
{
    sockaddr_storage storage;
    socklen_t length = sizeof storage;
    if (::getsockname(socket, reinterpret_cast<sockaddr *>(&storage), &length) != 0)
        return 0;
    return ntohs(storage.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port
                                               : reinterpret_cast<sockaddr_in *>(&storage)->sin_port);
}

} // namespace

Outcome<int> connectionsWithinDescriptorLimit(int wanted, const std::function<void(const QString &)> &log)
{
    rlimit descriptors;
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY
        || descriptors.rlim_cur > rlim_t(INT_MAX))
        return wanted;
    const long limit = long(descriptors.rlim_cur);
    const long room = (limit - openDescriptors() - reserved) / perConnection;
    if (room < 1)
        return Failure(
            ExitStatus::Serving,
            QStringLiteral("the file-handle limit of %1 (ulimit -n) leaves no room for a connection; raise it")
                .arg(limit));
    if (room >= wanted)
        return wanted;
    log(QStringLiteral("takes at most %1 connections at once, for the file-handle limit of %2 (ulimit -n)")
            .arg(room)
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

Outcome<int> listeningSocket(const QHostAddress &address, quint16 port)
{
    const bool six = address.protocol() == QAbstractSocket::IPv6Protocol;
    const int listener = ::socket(six ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return Failure(ExitStatus::Serving, systemError(errno));
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (six)
        ::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_storage storage;
    const socklen_t length = socketAddress(address, port, storage);
    if (::bind(listener, reinterpret_cast<const sockaddr *>(&storage), length) != 0
        || ::listen(listener, longestQueue) != 0) {
        const Failure failure(ExitStatus::Serving, systemError(errno));
        ::close(listener);
        return failure;
    }
    return listener;
}

Outcome<Done> ConnectionAcceptor::listen(const QHostAddress &address, quint16 port, int cap)
{
    const bool six = address.protocol() == QAbstractSocket::IPv6Protocol;
    const QString host = six ? QStringLiteral("[%1]").arg(address.toString()) : address.toString();
    maxConnections = cap;
    const Outcome<int> socket = listeningSocket(address, port);
    if (socket.failed())
        return socket.failure().about(QStringLiteral("cannot listen on %1:%2").arg(host).arg(port));
    if (!server->setSocketDescriptor(socket.value())) {
        ::close(socket.value());
        return Failure(ExitStatus::Serving,
                       QStringLiteral("cannot listen on %1:%2: %3").arg(host).arg(port).arg(server->errorString()));
    }
    boundAddress = QStringLiteral("%1:%2").arg(host).arg(boundPort(int(server->socketDescriptor())));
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
    if (stillQueued > 0 && --stillQueued == 0) {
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
    if (!server->isListening() || connections >= maxConnections || stillQueued == 0 || retry.isActive())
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
    const int listener = int(server->socketDescriptor());
    // On a listening socket the system tells its queue's length in tcpi_unacked.
    tcp_info info = {};
    socklen_t length = sizeof info;
    const int queued = ::getsockopt(listener, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 ? int(info.tcpi_unacked) : 0;
    // A full queue takes no more clients: theirs stay unanswered and are refused at the close.
    ::listen(listener, 0);
    if (queued == 0) {
        close();
        drained();
        return 0;
    }
    onDrained = std::move(drained);
    stillQueued = queued;
    return queued;
}

void ConnectionAcceptor::close()
{
    retry.stop();
    server->close();
}

} // namespace velkora
