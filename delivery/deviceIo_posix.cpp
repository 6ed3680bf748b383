/*
 * Opens printer devices and pipes and writes runs of chunks to them through plain POSIX calls,
 * waiting for a reader or for room with a timeout. openDeviceWithin gives a non-blocking
 * descriptor; writeWithin takes that or one in blocking mode, as standard output may be, and
 * adapts its waits and write sizes to the mode. Its waits go through waitForRoom, which watches
 * the descriptor and the stop request together, so that a stop ends the run where a chunk ends.
 * The path and port checks judge a target without opening it.
 */
#include "deviceIo.h"

#include "processControl.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace velkora {

QString deviceExamples()
{
    return QStringLiteral("a device such as /dev/usb/lp0, serial:/dev/ttyUSB0?baud=9600&flow=rtscts|xonxoff|none");
}

bool namesPort(const QString &)
{
    return false;
}

bool namesDeviceByForm(const QString &)
{
    return false;
}

Outcome<Done> refuseMissingDevice(const QString &path)
{
    // Made absolute and cleaned first, so that lp0 given from within /dev counts as a device,
    // while /dev/../tmp/job is /tmp/job and passes. Existence is not looked at here: the caller
    // must know already that nothing is there.
    if (QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(QLatin1String("/dev/")))
        return Failure(ExitStatus::Delivery, QStringLiteral("no such device %1").arg(path));
    return done;
}

QString deviceOpenName(const QString &path)
{
    return path;
}

namespace {

// How often a pipe with no reader is tried again.
const int retryMs = 50;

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
        // O_NOCTTY keeps a serial line from becoming the controlling terminal, whose hangup would
        // signal the program; O_CLOEXEC keeps the descriptor from programs started later.
        const int descriptor = ::open(encoded.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor >= 0)
            return UniqueFd(descriptor);
        if (errno == EINTR)
            continue;
        // ENXIO is what a pipe without a reader answers a non-blocking open.
        if (errno != ENXIO || !isPipe(encoded))
            return Failure(ExitStatus::Delivery, QStringLiteral("cannot write to %1: %2")
                                                     .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
        // Looked at only after a try, so a timeout of 0 still opens a pipe that has its reader.
        // The sleep below is cut to the time left: with 20 ms to go it lasts 20, not 50, and one
        // last try follows.
        if (deadline.hasExpired())
            return Failure(ExitStatus::Delivery,
                           QStringLiteral("cannot write to %1: nothing opened the pipe for reading within %2 ms")
                               .arg(name)
                               .arg(timeoutMs));
        ::poll(nullptr, 0, int(qMin<qint64>(retryMs, deadline.remainingTime())));
    }
}

namespace {

enum class Room { ready, timedOut, stopped, failed };

// Once a stop has come, its wake descriptor stays readable: it is watched only until then.
Room waitForRoom(NativeHandle descriptor, int timeoutMs, bool watchStop)
{
    pollfd watched[2] = {{descriptor, POLLOUT, 0}, {stopRequest::wakeHandle(), POLLIN, 0}};
    const int ready = ::poll(watched, watchStop && watched[1].fd >= 0 ? 2 : 1, timeoutMs);
    // Asked before the result of poll is read: the signal itself may have interrupted the call,
    // and EINTR alone would pass for room.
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
    // When the flags cannot be read, the descriptor counts as non-blocking and the first write
    // reports what is wrong with it.
    const bool blocking = flags >= 0 && !(flags & O_NONBLOCK);
    const char *data = run.bytes.constData();
    qint64 size = run.bytes.size();
    DescriptorWrite outcome;
    // A blocking descriptor is polled before each write, since the write itself could hang. A
    // non-blocking one is written at once and polled only when it has refused data.
    bool waited = blocking;
    bool stopping = false;
    QDeadlineTimer stopDeadline;
    while (outcome.written < size) {
        if (waited) {
            // Before a stop, each wait gets the full timeoutMs, so a slow device that keeps taking
            // data never times out. After one, all waits share a single deadline.
            const Room room = waitForRoom(descriptor, stopping ? int(stopDeadline.remainingTime()) : timeoutMs,
                                          !stopping);
            if (room == Room::stopped) {
                // The first chunk end at or past what is written. With ends 100 and 250, 100 bytes
                // written stop the run at once; 180 written make 250 the new size, and the 70
                // bytes left are still sent, so that no chunk is cut in half.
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
        // Poll promises room for PIPE_BUF bytes in a pipe, no more: a larger write to a blocking
        // one could wait for its reader without limit.
        const ssize_t taken = ::write(descriptor, data + outcome.written,
                                      size_t(blocking ? qMin<qint64>(left, PIPE_BUF) : left));
        // An interrupted write also goes through the wait, where a stop is noticed.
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
    // The chunk under way went out whole, but the run was cut short, so it must not be reported as
    // done.
    if (stopping)
        outcome.result = DescriptorWrite::stopped;
    return outcome;
}

NativeHandle standardOutputHandle()
{
    return STDOUT_FILENO;
}

namespace {

// Where the toolkit's serial port looks for a port name without a path.
QString systemLocation(const QString &port)
{
    const bool isPath = port.startsWith(QLatin1Char('/')) || port.startsWith(QLatin1String("./"))
                        || port.startsWith(QLatin1String("../"));
    return isPath ? port : QStringLiteral("/dev/") + port;
}

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QStringLiteral("a regular file");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode))
        return QStringLiteral("a device of another kind");
    return QStringLiteral("not a device");
}

// The kernel files terminal devices under the tty class; one it does not list at
// all (a pseudo-terminal) is left for the open to judge, without opening it here.
bool isTerminalDevice(const struct stat &info)
{
    // The link is found by device number, not by name, so a port reached through a symbolic link
    // is judged alike: numbers 4 and 64 give /sys/dev/char/4:64/subsystem.
    const QString entry =
        QStringLiteral("/sys/dev/char/%1:%2/subsystem").arg(major(info.st_rdev)).arg(minor(info.st_rdev));
    const QFileInfo subsystem(entry);
    return !subsystem.exists() || subsystem.symLinkTarget().endsWith(QLatin1String("/tty"));
}

} // namespace

Outcome<Done> checkSerialPort(const QString &port)
{
    const QString location = systemLocation(port);
    struct stat info;
    // A port that cannot be looked at is no usage error here; opening it gives the reason.
    if (::stat(QFile::encodeName(location).constData(), &info) != 0)
        return done;
    if (S_ISCHR(info.st_mode) && isTerminalDevice(info))
        return done;
    return Failure(ExitStatus::Usage,
                   QStringLiteral("serial:%1: %2 is %3, not a serial port").arg(port, location, kindOf(info.st_mode)));
}

qint64 bytesQueuedForLine(qintptr handle)
{
    int queued = 0;
    // A descriptor that is no terminal fails the call and counts as 0, so 0 alone does not prove
    // that a line has drained.
    return ::ioctl(int(handle), TIOCOUTQ, &queued) == 0 ? queued : 0;
}

} // namespace velkora
