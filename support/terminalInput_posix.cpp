/*
 * Waits for input with poll so that a stop can end the wait, and spools input that comes only once
 * into a temporary file. The spool makes its file on the first append and writes at the
 * descriptor's own position. It reads with pread, which leaves that position alone, so reads
 * between appends do not change where the next bytes land.
 */
#include "terminalInput.h"

#include "processControl.h"
#include "fileSystem.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace velkora {

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

bool isConsole(ConsoleStream)
{
    return false;
}

bool writeToConsole(ConsoleStream, const QString &)
{
    return false;
}

Outcome<qint64> readWaiting(int descriptor, char *data, qint64 size)
{
    for (;;) {
        if (stopRequest::signalNumber() != 0)
            return stopRequest::stopped();
        // The stop's pipe turns readable when a stop comes between the check above and
        // the wait, which a signal alone could not wake.
        pollfd waits[2] = {{descriptor, POLLIN, 0}, {stopRequest::wakeHandle(), POLLIN, 0}};
        // Without a wake handle only the input is polled. An interrupted wait starts over, so the
        // check at the top sees a stop the signal recorded.
        if (::poll(waits, waits[1].fd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return Failure(ExitStatus::Input, lastSystemError());
        }
        // A stop wins even when input is ready too.
        if (waits[1].revents != 0)
            return stopRequest::stopped();
        // A writer's hang-up also ends the poll; read then returns 0, the input's end.
        const ssize_t got = ::read(descriptor, data, size_t(size));
        if (got >= 0)
            return qint64(got);
        // A non-blocking descriptor can have nothing left by now (EAGAIN); the loop waits again.
        if (errno != EINTR && errno != EAGAIN)
            return Failure(ExitStatus::Input, lastSystemError());
    }
}

Failure InputSpool::failure(const QString &doing) const
{
    // errno must still be the failed call's when this runs.
    return Failure(ExitStatus::Output,
                   QStringLiteral("cannot %1 a temporary file in %2: %3")
                       .arg(doing, QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno))));
}

Outcome<Done> InputSpool::create()
{
    // Not QDir::tempPath(), which gives an empty path, the working folder, for a
    // TMPDIR that is not there.
    const QByteArray named = qgetenv("TMPDIR");
    folder = named.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(named);
    file.reset(::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file.isValid())
        return done;
    // A file system that makes no unnamed files gets a named one, unlinked at once.
    if (errno != EOPNOTSUPP && errno != EISDIR)
        return failure(QStringLiteral("make"));
    // mkostemp fills in the X's in place, so name is then the one to unlink.
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral("velkora-print-XXXXXX")));
    file.reset(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.isValid())
        return failure(QStringLiteral("make"));
    ::unlink(name.constData());
    return done;
}

InputSpool::~InputSpool() = default;

Outcome<Done> InputSpool::append(const char *data, qint64 size)
{
    if (!file.isValid()) {
        const Outcome<Done> created = create();
        if (created.failed())
            return created;
    }
    for (qint64 left = size; left > 0;) {
        // A write may take only part: after 4 of 10 bytes, left is 6 and the next starts at data +
        // 4.
        const ssize_t written = ::write(file.get(), data + (size - left), size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return failure(QStringLiteral("write"));
        left -= written;
    }
    length += size;
    return done;
}

Outcome<qint64> InputSpool::read(qint64 offset, char *data, qint64 size) const
{
    qint64 got = 0;
    // With length 100, a read of 50 at offset 80 gives 20 bytes, and one at offset 100 gives 0.
    while (got < size && offset + got < length) {
        const ssize_t taken = ::pread(file.get(), data + got, size_t(size - got), off_t(offset + got));
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken == 0)
            errno = EIO; // the file is ours alone: it cannot have shrunk
        if (taken <= 0)
            return failure(QStringLiteral("read"));
        got += taken;
    }
    return got;
}

QString InputSpool::path() const
{
    // The name holds only within this process and while the spool keeps its descriptor open.
    return file.isValid() ? QStringLiteral("/proc/self/fd/%1").arg(file.get()) : QString();
}

} // namespace velkora
