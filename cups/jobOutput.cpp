#include "jobOutput.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velkora {

namespace {

// Large enough that the system calls cost little beside the bytes, small enough that
// a stop waits little for the write under way.
const int largeWrite = 64 * 1024;

} // namespace

JobOutput::JobOutput()
{
    // Reserved, the buffer is kept when it is emptied.
    pending.reserve(2 * largeWrite);
}

Outcome<Done> JobOutput::add(const QByteArray &chunk)
{
    pending.append(chunk);
    if (pending.size() < largeWrite)
        return done;
    return flush();
}

Outcome<Done> JobOutput::flush()
{
    const char *next = pending.constData();
    int left = pending.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return Failure(ExitStatus::Delivery, QStringLiteral("cannot write the job to standard output: %1")
                                                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
        next += written;
        left -= int(written);
    }
    pending.resize(0);
    return done;
}

} // namespace velkora
