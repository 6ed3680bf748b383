// SIO_TCP_INFO is there from Windows 10 1703 on; on an older system the query fails
// and nothing counts as acknowledged.
#ifndef NTDDI_VERSION
#  define NTDDI_VERSION 0x0A000003
#endif

#include "sockets.h"

#include "chunkBlocks.h"

#include "fileSystem.h"
#include "processControl.h"

#include <winsock2.h>
#include <mstcpip.h>
#include <windows.h>
#include <ws2tcpip.h>

namespace velkora {

namespace tcpSocket {

namespace {

// SIO_TCP_INFO, or false where the system has none.
bool tcpInfo(qintptr socket, TCP_INFO_v0 &info)
{
    DWORD version = 0;
    DWORD size = 0;
    return WSAIoctl(SOCKET(socket), SIO_TCP_INFO, &version, sizeof version, &info, sizeof info, &size, nullptr, nullptr)
           == 0;
}

// Windows has no count of what a socket's send buffer still holds (Linux's SIOCOUTQ).
// What it tells (SIO_TCP_INFO) is the bytes the connection has sent and those sent but
// not yet acknowledged; the acknowledged are taken as sent less retransmitted less in
// flight, which may count short of what arrived, never beyond it, and at most what was
// written. The FIN is no byte of these counts.
qint64 acknowledgedOf(const TCP_INFO_v0 &info, qint64 written)
{
    const qint64 acknowledgedBytes = qint64(info.BytesOut) - qint64(info.BytesRetrans) - qint64(info.BytesInFlight);
    return qBound<qint64>(0, acknowledgedBytes, written);
}

} // namespace

qint64 acknowledged(qintptr socket, qint64 written, bool)
{
    TCP_INFO_v0 info = {};
    return tcpInfo(socket, info) ? acknowledgedOf(info, written) : 0;
}

// The system tells of no change of the counts: they are looked at every few milliseconds.
Drain awaitAcknowledged(qintptr socket, qint64 written, bool, const QDeadlineTimer &deadline)
{
    const qint64 lookEveryMs = 5;
    for (;;) {
        TCP_INFO_v0 info = {};
        if (!tcpInfo(socket, info))
            return Drain::unknown;
        if (info.State == TCPSTATE_CLOSED)
            return Drain::reset;
        if (acknowledgedOf(info, written) >= written)
            return Drain::acknowledged;
        if (deadline.hasExpired())
            return Drain::timedOut;
        Sleep(DWORD(qMin(lookEveryMs, deadline.remainingTime())));
    }
}

// A socket the toolkit made is overlapped, and the system's file writes take it.
NativeHandle writeHandle(qintptr socket)
{
    return reinterpret_cast<HANDLE>(socket);
}

// Under Wine each call on a socket is a few round trips to its server, whatever it
// carries: with runs of 64 KiB those were most of a network job's time.
int longestRun()
{
    return 4 * runBytes;
}

int shutDownSending(qintptr socket)
{
    return shutdown(SOCKET(socket), SD_SEND) == 0 ? 0 : WSAGetLastError();
}

void resetOnClose(qintptr socket)
{
    const linger now = {1, 0};
    setsockopt(SOCKET(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&now), sizeof now);
}

namespace {

// Windows tells a reset as WSAECONNRESET, or WSAECONNABORTED where its own side gave
// up on the connection; recv after a reset and FD_CLOSE's error say so.
PeerEnd peerEndFor(int error)
{
    if (error == WSAECONNRESET || error == WSAECONNABORTED)
        return {PeerEnd::reset, 0};
    return {PeerEnd::failed, error};
}

} // namespace

// The socket's events are taken from the toolkit's notifier for the wait: the
// connection is closed or reset right after it, whatever it finds. FD_CLOSE carries
// the reason for the close: 0 for the printer's own close, an error for a reset.
PeerEnd awaitPeerEnd(qintptr socket, const QDeadlineTimer &deadline)
{
    const UniqueFd readable(WSACreateEvent());
    if (WSAEventSelect(SOCKET(socket), readable.get(), FD_READ | FD_CLOSE) != 0)
        return {PeerEnd::failed, WSAGetLastError()};
    for (;;) {
        const HANDLE watched[2] = {readable.get(), stopRequest::wakeHandle()};
        const DWORD count = watched[1] == invalidNativeHandle() ? 1 : 2;
        const DWORD ready = WaitForMultipleObjects(count, watched, FALSE, DWORD(deadline.remainingTime()));
        if (stopRequest::signalNumber() != 0)
            return {PeerEnd::stopped, 0};
        if (ready == WAIT_TIMEOUT || deadline.hasExpired())
            return {PeerEnd::stillOpen, 0};
        WSANETWORKEVENTS events = {};
        WSAEnumNetworkEvents(SOCKET(socket), readable.get(), &events);
        if ((events.lNetworkEvents & FD_CLOSE) && events.iErrorCode[FD_CLOSE_BIT] != 0)
            return peerEndFor(events.iErrorCode[FD_CLOSE_BIT]);
        char said[4096];
        const int got = recv(SOCKET(socket), said, sizeof said, 0);
        if (got > 0 || (got < 0 && WSAGetLastError() == WSAEWOULDBLOCK))
            continue;
        if (got == 0)
            return {PeerEnd::closed, 0};
        return peerEndFor(WSAGetLastError());
    }
}

} // namespace tcpSocket

namespace {

QString socketError()
{
    return systemErrorText(WSAGetLastError());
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

bool peerSocketAddress(qintptr connection, sockaddr_storage &storage)
{
    int length = sizeof storage;
    return ::getpeername(SOCKET(connection), reinterpret_cast<sockaddr *>(&storage), &length) == 0;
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
