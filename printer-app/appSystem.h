#ifndef VELKORA_PRINTERAPP_APPSYSTEM_H
#define VELKORA_PRINTERAPP_APPSYSTEM_H

// The PAPPL system the server subcommand runs: its listeners, its spool, its limits,
// the module loaded, the filters and the device schemes of this application; the
// folder it keeps to itself, its Add Printer page, and how it ends (appSystem.cpp,
// appHome.cpp, addPrinterPage.cpp, serverEnd.cpp).

#include "outcome.h"

#include <pappl/pappl.h>

#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

// The -o options of server: PAPPL's own (server-port, listen-hostname, spool-directory,
// log-file, log-level, auth-service, admin-group), the limits (see appLimits.h) and who
// may print (see printAccess.h).
// Null, with one line on standard error, when they are wrong or the module is missing.
pappl_system_t *createAppSystem(int optionCount, cups_option_t *options, void *home);

extern const char appFooterHtml[];

// The folder one printer application keeps to itself: its state file, its spool and
// the socket its own subcommands reach it by. Without one, the places a service
// keeps them (as root) or PAPPL's places for a user.

// Takes "--home DIR" off the front of the command line (before the subcommand) and
// points PAPPL's mainloop at DIR for the socket and the state. args keeps argv[0].
Outcome<QString> takeHome(QVector<char *> &args);

// The spool folder for a server: spool-directory when given, else home's spool,
// else the service's own under /var/spool as root, else empty for PAPPL's default.
Outcome<QString> spoolFolder(const QString &home, const QString &given);

// The web interface's Add Printer page where no DNS-SD daemon runs: PAPPL 1.3's own
// looks for network printers through it and aborts the server without one. This one
// says how to add a printer from the command line.

// Before the system runs, so that PAPPL keeps this page in place of its own.
void addPrinterPageWithoutDnsSd(pappl_system_t *system);

// How the server ends. SIGTERM, SIGINT and the shutdown subcommand all take PAPPL's
// shutdown: no new job is taken or started, the jobs printing finish, pending jobs stay
// for the next start, and the main loop leaves once nothing prints and no client is
// connected. Should that take longer than a bound (a printer that never finishes, a
// client that never leaves), the state is saved and the server leaves without freeing
// anything, so nothing is freed under a thread still running.

// Loads the state file into system, as PAPPL's main loop would, and saves it there on
// each change, whole or not at all; the main loop then leaves the state to the
// application.
void keepServerState(pappl_system_t *system);

// From the main loop's first turn on, a stop ends the server as above.
void takeServerStops(pappl_system_t *system);

} // namespace velkora

#endif
