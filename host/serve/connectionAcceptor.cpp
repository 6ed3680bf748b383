#include "connectionAcceptor.h"

#include "support/messageWords.h"

#include <QtCore/QDir>
#include <QtCore/QMetaObject>

#include <cerrno>
#include <climits>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velkora {

namespace {

// Out of descriptors or memory, the connection stays queued and is taken on a later try.
const int retryMs = 100;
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
    log(QStringLiteral("takes at most %1 at once, for the file-handle limit of %2 (ulimit -n)")
            .arg(counted(room, "connection", "connections"))
            .arg(limit));
    return int(room);
}

ConnectionAcceptor::ConnectionAcceptor(QObject *context, std::function<void(qintptr)> onConnection,
                                       std::function<void(const QString &)> log)
    : context(context)
    , onConnection(std::move(onConnection))
    , log(std::move(log))
{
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
    listener = socket.value();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wakeSockets) != 0) {
        const Failure failure(ExitStatus::Serving,
                              QStringLiteral("cannot listen on %1:%2: %3").arg(host).arg(port).arg(systemError(errno)));
        close();
        return failure;
    }
    boundAddress = QStringLiteral("%1:%2").arg(host).arg(boundPort(listener));
    thread = std::thread([this]() { run(); });
    return done;
}

void ConnectionAcceptor::connectionEnded()
{
    --connections;
    wakeUp();
}

void ConnectionAcceptor::wakeUp()
{
    const char byte = 1;
    // A full socket already holds a wake-up the thread has yet to read.
    (void)!::write(wakeSockets[0], &byte, 1);
}

int ConnectionAcceptor::finishQueue(std::function<void()> drained)
{
    if (listener < 0) {
        drained();
        return 0;
    }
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
    wakeUp();
    return queued;
}

void ConnectionAcceptor::close()
{
    if (thread.joinable()) {
        quitting = true;
        wakeUp();
        thread.join();
    }
    for (int *descriptor : {&listener, &wakeSockets[0], &wakeSockets[1]}) {
        if (*descriptor >= 0)
            ::close(*descriptor);
        *descriptor = -1;
    }
}

void ConnectionAcceptor::run()
{
    bool retrying = false;
    while (!quitting) {
        const bool room = connections < maxConnections;
        pollfd watched[2] = {{wakeSockets[1], POLLIN, 0}, {listener, POLLIN, 0}};
        if (::poll(watched, room ? 2 : 1, retrying ? retryMs : -1) < 0 && errno != EINTR)
            break;
        char bytes[64];
        while (::read(wakeSockets[1], bytes, sizeof bytes) > 0) {
        }
        if (quitting || !room || (!retrying && !(watched[1].revents & POLLIN)))
            continue;
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            const int error = errno;
            const bool shortOfResources = error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
            if (shortOfResources && !retrying)
                log(QStringLiteral("cannot take a connection now: %1; it waits").arg(systemError(error)));
            retrying = shortOfResources;
            continue;
        }
        retrying = false;
        ++connections;
        QMetaObject::invokeMethod(
            context, [this, connection]() { onConnection(connection); }, Qt::QueuedConnection);
        if (stillQueued > 0 && --stillQueued == 0) {
            QMetaObject::invokeMethod(
                context,
                [this]() {
                    close();
                    onDrained();
                },
                Qt::QueuedConnection);
            return;
        }
    }
}

} // namespace velkora
