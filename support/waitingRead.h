#ifndef VELKORA_SUPPORT_WAITINGREAD_H
#define VELKORA_SUPPORT_WAITINGREAD_H

// Reading an input that can keep its reader waiting: a pipe, a terminal, a FIFO. The
// toolkit's file reads wait on through a stop, and on Windows take a second read at a
// pipe's end for an error; this reads straight from the system, and a stop that comes
// while it waits ends the wait. The build takes waitingRead_posix.cpp or
// waitingRead_windows.cpp.

#include "outcome.h"

#include <QtCore/QtGlobal>

namespace velkora {

// Reads at most size bytes from descriptor (as QFile::handle() gives it), waiting for
// some: the count read, 0 at the input's end. Once stops are watched, a stop that comes
// while it waits is stopRequest::stopped(); a failure of the system's is the input
// status with the system's reason alone.
Outcome<qint64> readWaiting(int descriptor, char *data, qint64 size);

} // namespace velkora

#endif
