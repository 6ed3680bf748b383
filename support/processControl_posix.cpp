/*
 * Implements the process controls for POSIX: ignored signals, the descriptor count, stops and the
 * redirection of standard error. A stop enters through onStop(), which ends the process while
 * deferred is 0. After that it records the number and writes a byte to the wake pipe and, when set
 * up, to a socket pair. Nothing here reads the pipe, so it stays readable, while the socket feeds
 * a notifier that runs the callback on the event loop.
 */
#include "processControl.h"

#include "fileSystem.h"

#include <QtCore/QDir>
#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <langinfo.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velkora {

void setUpProcess()
{
    // Once these are ignored, write() returns EFBIG past the size limit and EPIPE for a pipe
    // without a reader.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

namespace {

int openDescriptors()
{
    // The listing holds one descriptor of its own while it runs.
    const int listed = QDir(QStringLiteral("/proc/self/fd"))
                           .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                           .size();
    // Four entries listed mean three open. An empty listing, as where there is no /proc, gives -1.
    return listed > 0 ? listed - 1 : -1;
}

} // namespace

std::optional<FileHandleCount> fileHandleCount()
{
    rlimit descriptors;
    // A limit beyond INT_MAX counts as none.
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY
        || descriptors.rlim_cur > rlim_t(INT_MAX))
        return std::nullopt;
    return FileHandleCount{long(descriptors.rlim_cur), openDescriptors()};
}

namespace stopRequest {

namespace {

const int stopSignalNumbers[] = {SIGINT, SIGTERM};

// Shared with the signal handler, for which the language allows volatile sig_atomic_t.
volatile std::sig_atomic_t deferred = 0;
volatile std::sig_atomic_t received = 0;
// Readable for good once a stop came.
int wakePipe[2] = {-1, -1};
// A byte a stop, read by the event loop.
int eachStopSockets[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> eachStopNotifier;

// Written from the handler, where only fixed bytes and write() are safe.
const char stoppedByInterrupt[] = "velkora-print: stopped by SIGINT; nothing sent\n";
const char stoppedByTermination[] = "velkora-print: stopped by SIGTERM; nothing sent\n";

void onStop(int number)
{
    // _exit() runs no exit handlers or destructors, which a signal handler could not safely do.
    // The lengths leave out the closing NUL.
    if (!deferred) {
        if (number == SIGINT)
            (void)!::write(STDERR_FILENO, stoppedByInterrupt, sizeof stoppedByInterrupt - 1);
        else
            (void)!::write(STDERR_FILENO, stoppedByTermination, sizeof stoppedByTermination - 1);
        ::_exit(int(ExitStatus::Stopped));
    }
    // The interrupted code may be about to read errno, which the writes below can change.
    const int savedErrno = errno;
    received = number;
    const char byte = 1;
    // A full pipe is already readable, and a full socket holds stops the loop has yet to read.
    (void)!::write(wakePipe[1], &byte, 1);
    if (eachStopSockets[0] >= 0)
        (void)!::write(eachStopSockets[0], &byte, 1);
    errno = savedErrno;
}

void install(int flags)
{
    // A later call keeps the pipe, and with it a stop already recorded there, and only sets the
    // handlers again with new flags. If no pipe can be made, wakeHandle() gives -1.
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (int number : stopSignalNumbers)
        ::sigaction(number, &action, nullptr);
}

} // namespace

// No SA_RESTART: a read or a wait the stop interrupts returns, so it is seen at once.
void watch()
{
    install(0);
}

void defer()
{
    deferred = 1;
}

int signalNumber()
{
    return received;
}

NativeHandle wakeHandle()
{
    return wakePipe[0];
}

Failure stopped()
{
    // Any number but SIGINT reads as SIGTERM, the one other signal handled, so this is for use
    // after a stop came.
    return Failure(ExitStatus::Stopped, signalNumber() == SIGINT ? QStringLiteral("stopped by SIGINT")
                                                                 : QStringLiteral("stopped by SIGTERM"));
}

QString stopNames()
{
    return QStringLiteral("SIGINT or SIGTERM");
}

Outcome<Done> callOnEachStop(const std::function<void()> &onStop)
{
    if (!onStop) {
        // The notifier goes first, while the socket it watches is still open.
        eachStopNotifier.reset();
        const int ends[2] = {eachStopSockets[0], eachStopSockets[1]};
        // Cleared before the closing, so a stop that interrupts it finds -1 and does not write to
        // a closed or reused descriptor.
        eachStopSockets[0] = eachStopSockets[1] = -1;
        for (int end : ends)
            if (end >= 0)
                ::close(end);
        return done;
    }
    defer();
    // A pair made by an earlier call is kept, and only the notifier with its function is replaced.
    if (eachStopSockets[0] < 0
        && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, eachStopSockets) != 0) {
        eachStopSockets[0] = eachStopSockets[1] = -1;
        return Failure(ExitStatus::Serving, QStringLiteral("cannot set up signal handling: %1").arg(lastSystemError()));
    }
    eachStopNotifier = std::make_unique<QSocketNotifier>(eachStopSockets[1], QSocketNotifier::Read);
    QObject::connect(eachStopNotifier.get(), &QSocketNotifier::activated, [onStop]() {
        char bytes[16];
        // Each byte is one stop: two that came before the loop woke give a count of 2 and two
        // calls. More than 16 leave the socket readable for another round, and a failed read gives
        // -1 and no call.
        const ssize_t count = ::read(eachStopSockets[1], bytes, sizeof bytes);
        for (ssize_t i = 0; i < count; ++i)
            onStop();
    });
    install(SA_RESTART);
    return done;
}

} // namespace stopRequest

SilencedStandardError::SilencedStandardError() : saved(dup(STDERR_FILENO))
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved copy there would be no way back, so standard error then stays as it is. The
    // flush sends text buffered earlier to where it was meant to go.
    if (saved >= 0 && null >= 0) {
        std::fflush(stderr);
        dup2(null, STDERR_FILENO);
    }
    if (null >= 0)
        ::close(null);
}

SilencedStandardError::~SilencedStandardError()
{
    if (saved < 0)
        return;
    // What was buffered during the silence must go to /dev/null before the old descriptor returns.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    ::close(saved);
}

int unsilencedStandardError()
{
    // Made at the first call, which must therefore come before any SilencedStandardError lives, or
    // the copy would lead to /dev/null. The 3 keeps it off the numbers of the standard streams,
    // even when one of them is closed.
    static const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    return copy >= 0 ? copy : STDERR_FILENO;
}

QString libraryNotFound(const QStringList &, const QString &)
{
    return QString();
}

QList<QByteArray> systemCharsetNames()
{
    // The answer follows the locale set with setlocale(), and the QByteArray copies it out of the
    // C library's own storage.
    return {QByteArray(::nl_langinfo(CODESET))};
}

} // namespace velkora
