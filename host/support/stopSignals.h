#ifndef VELKORA_HOST_SUPPORT_STOPSIGNALS_H
#define VELKORA_HOST_SUPPORT_STOPSIGNALS_H

// SIGINT and SIGTERM, delivered to the event loop as calls of a function: a signal
// handler may do next to nothing, so it only writes a byte to a socket pair.

#include "outcome.h"

#include <QtCore/QSocketNotifier>

#include <functional>
#include <memory>

namespace velkora {

class StopSignals
{
public:
    StopSignals() = default;
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // onSignal is called once for each signal that arrives.
    Outcome<Done> install(const std::function<void()> &onSignal);

private:
    std::unique_ptr<QSocketNotifier> notifier;
    bool installed = false;
};

} // namespace velkora

#endif
