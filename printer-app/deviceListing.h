#ifndef VELKORA_PRINTERAPP_DEVICELISTING_H
#define VELKORA_PRINTERAPP_DEVICELISTING_H

// The devices subcommand. PAPPL's own looks for network printers through the DNS-SD
// daemon and aborts where none runs: without one, this says so and lists the rest.

#include <QtCore/QVector>

namespace velkora {

// Whether avahi-daemon takes connections on its socket.
bool dnsSdDaemonRuns();

bool isDevicesSubcommand(const QVector<char *> &args);
int listDevices(const QVector<char *> &args);

} // namespace velkora

#endif
