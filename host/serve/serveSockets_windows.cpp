#include "serveSockets.h"

#include "listenAddress.h"

#include "support/fileSystem.h"

#include <cstring>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace velkora {

namespace {

QString socketError()
{
    return systemErrorText(WSAGetLastError());
}

int socketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &storage)
{
    std::memset(&storage, 0, sizeof storage);
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *six = reinterpret_cast<sockaddr_in6 *>(&storage);
        six->sin6_family = AF_INET6;
        six->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&six->sin6_addr, bytes.c, sizeof bytes.c);
        six->sin6_scope_id = address.scopeId().toUInt();
        return sizeof *six;
    }
    auto *four = reinterpret_cast<sockaddr_in *>(&storage);
    four->sin_family = AF_INET;
    four->sin_port = htons(port);
    four->sin_addr.s_addr = htonl(address.toIPv4Address());
    return sizeof *four;
}

} // namespace

// The toolkit has started Winsock by the time serve listens: its server and sockets exist.
Outcome<qintptr> listeningSocket(const QHostAddress &address, quint16 port)
{
    const bool six = address.protocol() == QAbstractSocket::IPv6Protocol;
    const SOCKET listener = ::WSASocketW(six ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                         WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (listener == INVALID_SOCKET)
        return Failure(ExitStatus::Serving, socketError());
    // Another program may not take the port over while serve holds it.
    const BOOL on = TRUE;
    ::setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char *>(&on), sizeof on);
    if (six)
        ::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char *>(&on), sizeof on);
    sockaddr_storage storage;
    const int length = socketAddress(address, port, storage);
    if (::bind(listener, reinterpret_cast<const sockaddr *>(&storage), length) != 0
        || ::listen(listener, SOMAXCONN) != 0) {
        const Failure failure(ExitStatus::Serving, socketError());
        ::closesocket(listener);
        return failure;
    }
    return qintptr(listener);
}

void closeSocket(qintptr socket)
{
    ::closesocket(SOCKET(socket));
}

// Windows tells no listening socket's queue length.
int clientsWaiting(qintptr listener)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(SOCKET(listener), &readable);
    timeval now = {0, 0};
    return ::select(0, &readable, nullptr, nullptr, &now) > 0 ? -1 : 0;
}

// A listening socket's queue keeps the length it was given.
void closeQueue(qintptr)
{
}

QString peerName(qintptr connection)
{
    sockaddr_storage storage;
    int length = sizeof storage;
    if (::getpeername(SOCKET(connection), reinterpret_cast<sockaddr *>(&storage), &length) != 0)
        return QStringLiteral("a client that is gone");
    const QHostAddress address(reinterpret_cast<const sockaddr *>(&storage));
    const quint16 port = ntohs(storage.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port
                                                             : reinterpret_cast<sockaddr_in *>(&storage)->sin_port);
    return addressText(address, port);
}

// The toolkit's notifier on the connection (WSAAsyncSelect) has made it non-blocking.
Received receiveNow(qintptr connection, char *data, qint64 size)
{
    Received received;
    const int count = ::recv(SOCKET(connection), data, int(qMin<qint64>(size, 1 << 30)), 0);
    if (count > 0) {
        received.kind = Received::Bytes;
        received.count = count;
        return received;
    }
    if (count == 0) {
        received.kind = Received::End;
        return received;
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) {
        received.kind = Received::NothingYet;
        return received;
    }
    received.kind = error == WSAECONNRESET || error == WSAECONNABORTED ? Received::Reset : Received::Failed;
    received.reason = systemErrorText(error);
    return received;
}

void closeConnection(qintptr connection, bool orderly)
{
    if (!orderly) {
        const linger now = {1, 0};
        ::setsockopt(SOCKET(connection), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&now), sizeof now);
    }
    ::closesocket(SOCKET(connection));
}

} // namespace velkora
