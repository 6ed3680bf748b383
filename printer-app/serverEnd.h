#ifndef VELKORA_PRINTERAPP_SERVEREND_H
#define VELKORA_PRINTERAPP_SERVEREND_H

// How the server ends. SIGTERM, SIGINT and the shutdown subcommand all take PAPPL's
// shutdown: no new job is taken or started, the jobs printing finish, pending jobs stay
// for the next start, and the main loop leaves once nothing prints and no client is
// connected. Should that take longer than a bound (a printer that never finishes, a
// client that never leaves), the state is saved and the server leaves without freeing
// anything, so nothing is freed under a thread still running.

#include <pappl/pappl.h>

namespace velkora {

// Loads the state file into system, as PAPPL's main loop would, and saves it there on
// each change, whole or not at all; the main loop then leaves the state to the
// application.
void keepServerState(pappl_system_t *system);

// From the main loop's first turn on, a stop ends the server as above.
void takeServerStops(pappl_system_t *system);

} // namespace velkora

#endif
