#ifndef VELKORA_PRINTERAPP_SERVEREND_H
#define VELKORA_PRINTERAPP_SERVEREND_H

// How the server ends. PAPPL 1.3's main loop returns at once on SIGTERM and frees the
// printers while the threads of clients still connected (a central CUPS, say) go on
// using them, which crashes the server on its way out. So the application keeps its
// state file itself, where PAPPL's main loop would keep it, and takes SIGTERM and
// SIGINT: once no printer is printing, or a minute after the stop, it saves the state
// and leaves without freeing anything, and nothing is left for a client to touch.

#include <pappl/pappl.h>

namespace velkora {

// Loads the state file into system, as PAPPL's main loop would, and saves it there on
// each change; the main loop then leaves the state to the application.
void keepServerState(pappl_system_t *system);

// From the main loop's first turn on, a stop ends the server as above.
void takeServerStops(pappl_system_t *system);

} // namespace velkora

#endif
