#include "stopRequest.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace velkora {
namespace stopRequest {

namespace {

volatile std::sig_atomic_t deferred = 0;
volatile std::sig_atomic_t received = 0;
int wakePipe[2] = {-1, -1};

// Written from the handler, where only fixed bytes and write() are safe.
const char stoppedByInterrupt[] = "velkora-print: stopped by SIGINT; nothing sent\n";
const char stoppedByTermination[] = "velkora-print: stopped by SIGTERM; nothing sent\n";

void onStop(int number)
{
    if (!deferred) {
        if (number == SIGINT)
            (void)!::write(STDERR_FILENO, stoppedByInterrupt, sizeof stoppedByInterrupt - 1);
        else
            (void)!::write(STDERR_FILENO, stoppedByTermination, sizeof stoppedByTermination - 1);
        ::_exit(int(ExitStatus::Stopped));
    }
    const int savedErrno = errno;
    received = number;
    const char byte = 1;
    // A full pipe is already readable.
    (void)!::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void watch()
{
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

void defer()
{
    deferred = 1;
}

int signalNumber()
{
    return received;
}

int wakeDescriptor()
{
    return wakePipe[0];
}

Failure stopped()
{
    return Failure(ExitStatus::Stopped, signalNumber() == SIGINT ? QStringLiteral("stopped by SIGINT")
                                                                 : QStringLiteral("stopped by SIGTERM"));
}

} // namespace stopRequest
} // namespace velkora
