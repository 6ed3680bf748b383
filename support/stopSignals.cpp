/*
 * Ties a function given to callOnEachStop to an object's lifetime.
 */
#include "stopSignals.h"

#include "stopRequest.h"

namespace velkora {

StopSignals::~StopSignals()
{
    // An object without a successful install leaves the registration alone.
    if (installed)
        (void)stopRequest::callOnEachStop({});
}

Outcome<Done> StopSignals::install(const std::function<void()> &onSignal)
{
    const Outcome<Done> calling = stopRequest::callOnEachStop(onSignal);
    installed = !calling.failed();
    return calling;
}

} // namespace velkora
