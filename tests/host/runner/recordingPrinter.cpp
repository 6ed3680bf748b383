#include "recordingPrinter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A close that discards what is unread and unsent: the peer sees a reset.
void resetAndClose(int descriptor)
{
    const linger now = {1, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(descriptor);
}

} // namespace

bool hostReset(int descriptor, qint64 *unread)
{
    const QDeadlineTimer guard(60000);
    char bytes[65536];
    for (;;) {
        pollfd watched = {descriptor, POLLIN, 0};
        if (::poll(&watched, 1, int(guard.remainingTime())) <= 0)
            return false;
        const ssize_t got = ::recv(descriptor, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got > 0 && unread)
            *unread += got;
        if (got == 0)
            return false;
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            return errno == ECONNRESET;
    }
}

RecordingPrinter::RecordingPrinter(qint64 hangUpAfterBytes, AtTheEnd end) : hangUpAfter(hangUpAfterBytes), atTheEnd(end)
{
}

RecordingPrinter::~RecordingPrinter()
{
    for (const std::unique_ptr<Connection> &connection : open) {
        connection->notifier.reset();
        if (connection->descriptor >= 0)
            ::close(connection->descriptor);
    }
}

QString RecordingPrinter::address() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(serverPort());
}

void RecordingPrinter::incomingConnection(qintptr descriptor)
{
    ++connections;
    open.push_back(std::make_unique<Connection>());
    Connection &connection = *open.back();
    connection.descriptor = int(descriptor);
    ::fcntl(connection.descriptor, F_SETFL, ::fcntl(connection.descriptor, F_GETFL) | O_NONBLOCK);
    connection.notifier = std::make_unique<QSocketNotifier>(connection.descriptor, QSocketNotifier::Read);
    connect(connection.notifier.get(), &QSocketNotifier::activated, this,
            [this, &connection] { readFrom(connection); });
}

void RecordingPrinter::readFrom(Connection &connection)
{
    char bytes[65536];
    for (;;) {
        const ssize_t got = ::read(connection.descriptor, bytes, sizeof bytes);
        if (got > 0) {
            received.append(bytes, int(got));
            if (hangUpAfter >= 0 && received.size() >= hangUpAfter) {
                end(connection, true);
                return;
            }
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got < 0)
            ++resets;
        end(connection, got == 0 && atTheEnd == AtTheEnd::resets);
        return;
    }
}

void RecordingPrinter::end(Connection &connection, bool reset)
{
    ++hangUps;
    connection.notifier->setEnabled(false);
    if (atTheEnd == AtTheEnd::staysOpen && !reset)
        return;
    if (reset)
        resetAndClose(connection.descriptor);
    else
        ::close(connection.descriptor);
    connection.descriptor = -1;
}

void RecordingPrinter::readToTheEnd()
{
    QDeadlineTimer guard(60000);
    while ((connections == 0 || hangUps < connections) && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}
