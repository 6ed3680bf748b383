#include "stopSignal.h"

#include "processControl.h"

#include <csignal>

namespace velkora {

// Deferred before it watches: the filter never ends at once, whatever it has sent.
void handleStopSignals()
{
    stopRequest::defer();
    stopRequest::watch();
    std::signal(SIGPIPE, SIG_IGN);
}

int stopSignalNumber()
{
    return stopRequest::signalNumber();
}

} // namespace velkora
