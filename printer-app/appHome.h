#ifndef VELKORA_PRINTERAPP_APPHOME_H
#define VELKORA_PRINTERAPP_APPHOME_H

// The folder one printer application keeps to itself: its state file, its spool and
// the socket its own subcommands reach it by. Without one, the places a service
// keeps them (as root) or PAPPL's places for a user.

#include "support/outcome.h"

#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

// Takes "--home DIR" off the front of the command line (before the subcommand) and
// points PAPPL's mainloop at DIR for the socket and the state. args keeps argv[0].
Outcome<QString> takeHome(QVector<char *> &args);

// The spool folder for a server: spool-directory when given, else home's spool,
// else the service's own under /var/spool as root, else empty for PAPPL's default.
Outcome<QString> spoolFolder(const QString &home, const QString &given);

} // namespace velkora

#endif
