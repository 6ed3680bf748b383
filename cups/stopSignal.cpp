#include "stopSignal.h"

#include <csignal>
#include <cstring>

namespace velkora {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int number)
{
    stopSignal = number;
}

} // namespace

void handleStopSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting for the previous filter returns with EINTR.
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int stopSignalNumber()
{
    return stopSignal;
}

} // namespace velkora
