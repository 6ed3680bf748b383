#include "stopSignals.h"

#include <QtCore/QObject>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace velkora {

namespace {

int signalSockets[2] = {-1, -1};
const int stopSignalNumbers[] = {SIGINT, SIGTERM};

void onStopSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a signal the loop has yet to read.
    (void)!::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

StopSignals::~StopSignals()
{
    if (!installed)
        return;
    for (int number : stopSignalNumbers)
        std::signal(number, SIG_DFL);
    notifier.reset();
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

Outcome<Done> StopSignals::install(const std::function<void()> &onSignal)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return Failure(ExitStatus::Serving, QStringLiteral("cannot set up signal handling: %1")
                                                .arg(QString::fromLocal8Bit(std::strerror(errno))));
    installed = true;
    notifier = std::make_unique<QSocketNotifier>(signalSockets[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [onSignal]() {
        char bytes[16];
        const ssize_t count = ::read(signalSockets[1], bytes, sizeof bytes);
        for (ssize_t i = 0; i < count; ++i)
            onSignal();
    });
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : stopSignalNumbers)
        ::sigaction(number, &action, nullptr);
    return done;
}

} // namespace velkora
