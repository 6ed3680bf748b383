#ifndef VELKORA_SUPPORT_STOPSIGNALS_H
#define VELKORA_SUPPORT_STOPSIGNALS_H

// Stops delivered to the event loop as calls of a function, for as long as one of these
// lives: stopRequest's callOnEachStop with an owner, so that a server that ends takes
// its function back.

#include "outcome.h"

#include <functional>

namespace velkora {

class StopSignals
{
public:
    StopSignals() = default;
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // onSignal is called once for each stop that comes.
    Outcome<Done> install(const std::function<void()> &onSignal);

private:
    bool installed = false;
};

} // namespace velkora

#endif
