#ifndef VELKORA_HOST_DELIVERY_SERIALPORTCHECK_H
#define VELKORA_HOST_DELIVERY_SERIALPORTCHECK_H

// serial:PORT naming something that is there but is no serial line.

#include "support/outcome.h"

#include <QtCore/QString>

namespace velkora {

// The usage failure for a port that exists and is not a terminal device (a file, a
// folder, a pipe, /dev/null); none for a serial line, or for a port not there, whose
// open says so.
Outcome<Done> checkSerialPort(const QString &port);

} // namespace velkora

#endif
