#include "waitingRead.h"

#include "stopRequest.h"
#include "systemError.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace velkora {

Outcome<qint64> readWaiting(int descriptor, char *data, qint64 size)
{
    for (;;) {
        if (stopRequest::signalNumber() != 0)
            return stopRequest::stopped();
        // The stop's pipe turns readable when a stop comes between the check above and
        // the wait, which a signal alone could not wake.
        pollfd waits[2] = {{descriptor, POLLIN, 0}, {stopRequest::wakeHandle(), POLLIN, 0}};
        if (::poll(waits, waits[1].fd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return Failure(ExitStatus::Input, lastSystemError());
        }
        if (waits[1].revents != 0)
            return stopRequest::stopped();
        const ssize_t got = ::read(descriptor, data, size_t(size));
        if (got >= 0)
            return qint64(got);
        if (errno != EINTR && errno != EAGAIN)
            return Failure(ExitStatus::Input, lastSystemError());
    }
}

} // namespace velkora
