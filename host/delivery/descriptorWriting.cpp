#include "descriptorWriting.h"

#include "support/stopRequest.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

namespace velkora {

namespace {

enum class Room { ready, timedOut, stopped, failed };

Room waitForRoom(int descriptor, int timeoutMs)
{
    pollfd watched[2] = {{descriptor, POLLOUT, 0}, {stopRequest::wakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(watched, watched[1].fd < 0 ? 1 : 2, timeoutMs);
    if (stopRequest::signalNumber() != 0)
        return Room::stopped;
    if (ready < 0)
        return errno == EINTR ? Room::ready : Room::failed;
    if (ready == 0)
        return Room::timedOut;
    // POLLERR or POLLHUP: the write that follows says why.
    return Room::ready;
}

} // namespace

QString DescriptorWrite::reason() const
{
    return QString::fromLocal8Bit(std::strerror(error));
}

DescriptorWrite writeWithin(int descriptor, const char *data, qint64 size, int timeoutMs)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    const bool blocking = flags >= 0 && !(flags & O_NONBLOCK);
    DescriptorWrite outcome;
    bool waited = blocking;
    while (outcome.written < size) {
        if (waited) {
            const Room room = waitForRoom(descriptor, timeoutMs);
            if (room == Room::stopped) {
                outcome.result = DescriptorWrite::stopped;
                return outcome;
            }
            if (room == Room::timedOut) {
                outcome.result = DescriptorWrite::timedOut;
                return outcome;
            }
            if (room == Room::failed) {
                outcome.result = DescriptorWrite::failed;
                outcome.error = errno;
                return outcome;
            }
        }
        const qint64 left = size - outcome.written;
        const ssize_t taken = ::write(descriptor, data + outcome.written,
                                      size_t(blocking ? qMin<qint64>(left, PIPE_BUF) : left));
        if (taken < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            waited = true;
            continue;
        }
        if (taken < 0) {
            outcome.result = DescriptorWrite::failed;
            outcome.error = errno;
            return outcome;
        }
        outcome.written += taken;
        waited = blocking;
    }
    return outcome;
}

Failure unfinishedWrite(const DescriptorWrite &outcome, const QString &timedOut, const QString &failed)
{
    if (outcome.result == DescriptorWrite::stopped)
        return stopRequest::stopped();
    return Failure(ExitStatus::Delivery, outcome.result == DescriptorWrite::timedOut ? timedOut : failed);
}

} // namespace velkora
