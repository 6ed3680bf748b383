#ifndef VELKORA_DELIVERY_SERIALLINE_H
#define VELKORA_DELIVERY_SERIALLINE_H

// What the serial transport asks of the system beyond what the toolkit's port offers:
// whether serial:PORT names something that is no serial line, and what the system's
// queue for the line still holds. The build takes serialLine_posix.cpp or
// serialLine_windows.cpp.

#include "support/outcome.h"

#include <QtCore/QString>

namespace velkora {

// The usage failure for a port that exists and is not a terminal device (a file, a
// folder, a pipe, /dev/null); none for a serial line, or for a port not there, whose
// open says so.
Outcome<Done> checkSerialPort(const QString &port);

// The bytes written to the open port's handle that the system has yet to send down the
// line (TIOCOUTQ; on Windows the driver's output queue); 0 where it cannot tell.
qint64 bytesQueuedForLine(qintptr handle);

} // namespace velkora

#endif
