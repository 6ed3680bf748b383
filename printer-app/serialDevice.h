#ifndef VELKORA_PRINTERAPP_SERIALDEVICE_H
#define VELKORA_PRINTERAPP_SERIALDEVICE_H

// The serial: device scheme, serial:/dev/ttyUSB0?baud=115200&flow=rtscts, written as
// velkora-print's --to takes it, carried by the host's serial transport.

#include <QtCore/QString>

namespace velkora {

void addSerialScheme();

// What is wrong with a serial: device URI a printer is added with (its form, or no
// such port), as velkora-print --to says it; empty for one that can work, and for
// other schemes.
QString serialUriProblem(const char *uri);

} // namespace velkora

#endif
