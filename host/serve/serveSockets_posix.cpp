#include "serveSockets.h"

#include "listenAddress.h"

#include "support/fileSystem.h"

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velkora {

namespace {

// The system shortens the queue to its own limit (net.core.somaxconn).
const int longestQueue = 65535;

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

} // namespace

Outcome<qintptr> listeningSocket(const QHostAddress &address, quint16 port)
{
    const bool six = address.protocol() == QAbstractSocket::IPv6Protocol;
    const int listener = ::socket(six ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return Failure(ExitStatus::Serving, lastSystemError());
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (six)
        ::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_storage storage;
    const socklen_t length = socketAddress(address, port, storage);
    if (::bind(listener, reinterpret_cast<const sockaddr *>(&storage), length) != 0
        || ::listen(listener, longestQueue) != 0) {
        const Failure failure(ExitStatus::Serving, lastSystemError());
        ::close(listener);
        return failure;
    }
    return qintptr(listener);
}

void closeSocket(qintptr socket)
{
    ::close(int(socket));
}

int clientsWaiting(qintptr listener)
{
    // On a listening socket the system tells its queue's length in tcpi_unacked.
    tcp_info info = {};
    socklen_t length = sizeof info;
    return ::getsockopt(int(listener), IPPROTO_TCP, TCP_INFO, &info, &length) == 0 ? int(info.tcpi_unacked) : -1;
}

void closeQueue(qintptr listener)
{
    // A full queue takes no more clients: theirs stay unanswered and are refused at the close.
    ::listen(int(listener), 0);
}

QString peerName(qintptr connection)
{
    sockaddr_storage storage;
    socklen_t length = sizeof storage;
    if (::getpeername(int(connection), reinterpret_cast<sockaddr *>(&storage), &length) != 0)
        return QStringLiteral("a client that is gone");
    const QHostAddress address(reinterpret_cast<const sockaddr *>(&storage));
    const quint16 port = ntohs(storage.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port
                                                             : reinterpret_cast<sockaddr_in *>(&storage)->sin_port);
    return addressText(address, port);
}

Received receiveNow(qintptr connection, char *data, qint64 size)
{
    Received received;
    ssize_t count;
    do
        count = ::recv(int(connection), data, size_t(size), MSG_DONTWAIT);
    while (count < 0 && errno == EINTR);
    if (count > 0) {
        received.kind = Received::Bytes;
        received.count = count;
    } else if (count == 0) {
        received.kind = Received::End;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        received.kind = Received::NothingYet;
    } else {
        received.kind = errno == ECONNRESET ? Received::Reset : Received::Failed;
        received.reason = lastSystemError();
    }
    return received;
}

void closeConnection(qintptr connection, bool orderly)
{
    if (!orderly) {
        const linger now = {1, 0};
        ::setsockopt(int(connection), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    ::close(int(connection));
}

} // namespace velkora
