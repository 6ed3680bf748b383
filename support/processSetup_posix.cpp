/*
 * Makes two signals that would end the process into ordinary write errors.
 */
#include "processSetup.h"

#include <csignal>

namespace velkora {

void setUpProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace velkora
