#ifndef VELKORA_PRINTERAPP_APPSYSTEM_H
#define VELKORA_PRINTERAPP_APPSYSTEM_H

// The PAPPL system the server subcommand runs: its listeners, its spool, its limits,
// the module loaded, the filters and the device schemes of this application.

#include <pappl/pappl.h>

#include <QtCore/QString>

namespace velkora {

// The -o options of server: PAPPL's own (server-port, listen-hostname, spool-directory,
// log-file, log-level, auth-service, admin-group) and the limits (see appLimits.h).
// Null, with one line on standard error, when they are wrong or the module is missing.
pappl_system_t *createAppSystem(int optionCount, cups_option_t *options, void *home);

extern const char appFooterHtml[];

} // namespace velkora

#endif
