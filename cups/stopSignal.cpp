#include "stopSignal.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace velkora {

namespace {

const char terminatedLine[] = "DEBUG: stopped by SIGTERM: the job was canceled\n";
const char interruptedLine[] = "DEBUG: stopped by SIGINT\n";

void onStopSignal(int number)
{
    if (number == SIGTERM)
        (void)!::write(STDERR_FILENO, terminatedLine, sizeof terminatedLine - 1);
    else
        (void)!::write(STDERR_FILENO, interruptedLine, sizeof interruptedLine - 1);
    ::_exit(1);
}

} // namespace

void handleStopSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace velkora
