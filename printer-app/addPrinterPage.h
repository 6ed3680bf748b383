#ifndef VELKORA_PRINTERAPP_ADDPRINTERPAGE_H
#define VELKORA_PRINTERAPP_ADDPRINTERPAGE_H

// The web interface's Add Printer page where no DNS-SD daemon runs: PAPPL 1.3's own
// looks for network printers through it and aborts the server without one. This one
// says how to add a printer from the command line.

#include <pappl/pappl.h>

namespace velkora {

// Before the system runs, so that PAPPL keeps this page in place of its own.
void addPrinterPageWithoutDnsSd(pappl_system_t *system);

} // namespace velkora

#endif
