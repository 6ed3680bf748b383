/*
 * Opens a device or pipe for writing by trying a non-blocking open again and again until it
 * succeeds, fails for good or runs out of time. Only a pipe that lacks a reader is worth the wait;
 * other errors but an interruption end the loop at once.
 */
#include "deviceOpening.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

// How often a pipe with no reader is tried again.
const int retryMs = 50;

// Follows symbolic links, as open does, so a link to a pipe is waited on too.
bool isPipe(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace

Outcome<UniqueFd> openDeviceWithin(const QString &path, const QString &name, int timeoutMs)
{
    const QByteArray encoded = QFile::encodeName(path);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int descriptor = ::open(encoded.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor >= 0)
            return UniqueFd(descriptor);
        if (errno == EINTR)
            continue;
        // ENXIO is what a pipe without a reader answers a non-blocking open.
        if (errno != ENXIO || !isPipe(encoded))
            return Failure(ExitStatus::Delivery, QStringLiteral("cannot write to %1: %2")
                                                     .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
        if (deadline.hasExpired())
            return Failure(ExitStatus::Delivery,
                           QStringLiteral("cannot write to %1: nothing opened the pipe for reading within %2 ms")
                               .arg(name)
                               .arg(timeoutMs));
        ::poll(nullptr, 0, int(qMin<qint64>(retryMs, deadline.remainingTime())));
    }
}

} // namespace velkora
