#include "sockets.h"

#include "chunkBlocks.h"

#include "fileSystem.h"
#include "processControl.h"

#include <cerrno>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velkora {

namespace tcpSocket {

// What is still in the send queue (SIOCOUTQ) has not been acknowledged; the rest has.
qint64 acknowledged(qintptr socket, qint64 written, bool sendingShut)
{
    int queued = 0;
    if (::ioctl(int(socket), SIOCOUTQ, &queued) != 0)
        return 0;
    // Once the sending side is shut, the queue counts the FIN until it is acknowledged.
    if (sendingShut && queued > 0)
        --queued;
    return written - queued;
}

// The system tells of no change of the queue: it is looked at every few milliseconds,
// and the socket watched meanwhile for the printer's reset.
Drain awaitAcknowledged(qintptr socket, qint64 written, bool sendingShut, const QDeadlineTimer &deadline)
{
    const qint64 lookEveryMs = 5;
    int queued = 0;
    if (::ioctl(int(socket), SIOCOUTQ, &queued) != 0)
        return Drain::unknown;
    while (acknowledged(socket, written, sendingShut) < written) {
        if (deadline.hasExpired())
            return Drain::timedOut;
        pollfd watched = {int(socket), 0, 0};
        if (::poll(&watched, 1, int(qMin(lookEveryMs, deadline.remainingTime()))) > 0
            && (watched.revents & (POLLERR | POLLHUP)))
            return Drain::reset;
    }
    return Drain::acknowledged;
}

NativeHandle writeHandle(qintptr socket)
{
    return int(socket);
}

// Longer runs gain nothing on Linux, whose send() is one system call whatever it carries.
int longestRun()
{
    return runBytes;
}

int shutDownSending(qintptr socket)
{
    return ::shutdown(int(socket), SHUT_WR) == 0 ? 0 : errno;
}

void resetOnClose(qintptr socket)
{
    const linger now = {1, 0};
    ::setsockopt(int(socket), SOL_SOCKET, SO_LINGER, &now, sizeof now);
}

// Read on the descriptor: the toolkit reports a reset as an orderly close.
PeerEnd awaitPeerEnd(qintptr socket, const QDeadlineTimer &deadline)
{
    const int descriptor = int(socket);
    for (;;) {
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {stopRequest::wakeHandle(), POLLIN, 0}};
        const int ready = ::poll(watched, watched[1].fd < 0 ? 1 : 2, int(deadline.remainingTime()));
        if (stopRequest::signalNumber() != 0)
            return {PeerEnd::stopped, 0};
        if (ready < 0 && errno == EINTR)
            continue;
        // A printer that talks on and on is given no more time than a silent one.
        if (ready == 0 || deadline.hasExpired())
            return {PeerEnd::stillOpen, 0};
        char said[4096];
        const ssize_t got = ::read(descriptor, said, sizeof said);
        if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR)))
            continue;
        if (got == 0)
            return {PeerEnd::closed, 0};
        return errno == ECONNRESET ? PeerEnd{PeerEnd::reset, 0} : PeerEnd{PeerEnd::failed, errno};
    }
}

} // namespace tcpSocket

namespace {

// The system shortens the queue to its own limit (net.core.somaxconn).
const int longestQueue = 65535;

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
    const int length = socketAddress(address, port, storage);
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

bool peerSocketAddress(qintptr connection, sockaddr_storage &storage)
{
    socklen_t length = sizeof storage;
    return ::getpeername(int(connection), reinterpret_cast<sockaddr *>(&storage), &length) == 0;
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
