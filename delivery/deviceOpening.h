#ifndef VELKORA_DELIVERY_DEVICEOPENING_H
#define VELKORA_DELIVERY_DEVICEOPENING_H

// A device or a named pipe opened for writing without blocking: open() of a pipe
// waits for a reader, and a device's driver may wait for the printer, both for as
// long as they like. The build takes deviceOpening_posix.cpp or deviceOpening_windows.cpp.

#include "support/outcome.h"
#include "support/uniqueFd.h"

#include <QtCore/QString>

namespace velkora {

// The descriptor, in non-blocking mode. A pipe nobody reads yet is tried again for up
// to timeoutMs; name is the device's name for the messages.
Outcome<UniqueFd> openDeviceWithin(const QString &path, const QString &name, int timeoutMs);

} // namespace velkora

#endif
