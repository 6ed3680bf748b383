#include "descriptorWriting.h"

#include "support/stopRequest.h"

#include <QtCore/QDeadlineTimer>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

namespace velkora {

namespace {

enum class Room { ready, timedOut, stopped, failed };

// Once a stop has come, its wake descriptor stays readable: it is watched only until then.
Room waitForRoom(NativeHandle descriptor, int timeoutMs, bool watchStop)
{
    pollfd watched[2] = {{descriptor, POLLOUT, 0}, {stopRequest::wakeHandle(), POLLIN, 0}};
    const int ready = ::poll(watched, watchStop && watched[1].fd >= 0 ? 2 : 1, timeoutMs);
    if (watchStop && stopRequest::signalNumber() != 0)
        return Room::stopped;
    if (ready < 0)
        return errno == EINTR ? Room::ready : Room::failed;
    if (ready == 0)
        return Room::timedOut;
    // POLLERR or POLLHUP: the write that follows says why.
    return Room::ready;
}

} // namespace

DescriptorWrite writeWithin(NativeHandle descriptor, const ChunkRun &run, int timeoutMs)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    const bool blocking = flags >= 0 && !(flags & O_NONBLOCK);
    const char *data = run.bytes.constData();
    qint64 size = run.bytes.size();
    DescriptorWrite outcome;
    bool waited = blocking;
    bool stopping = false;
    QDeadlineTimer stopDeadline;
    while (outcome.written < size) {
        if (waited) {
            const Room room = waitForRoom(descriptor, stopping ? int(stopDeadline.remainingTime()) : timeoutMs,
                                          !stopping);
            if (room == Room::stopped) {
                const auto chunkEnd = std::lower_bound(run.ends.cbegin(), run.ends.cend(), outcome.written);
                if (outcome.written == 0 || (chunkEnd != run.ends.cend() && *chunkEnd == outcome.written)) {
                    outcome.result = DescriptorWrite::stopped;
                    return outcome;
                }
                stopping = true;
                stopDeadline.setRemainingTime(timeoutMs);
                size = chunkEnd == run.ends.cend() ? size : *chunkEnd;
                continue;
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
    if (stopping)
        outcome.result = DescriptorWrite::stopped;
    return outcome;
}

NativeHandle standardOutputHandle()
{
    return STDOUT_FILENO;
}

} // namespace velkora
