#ifndef VELKORA_HOST_SUPPORT_STOPREQUEST_H
#define VELKORA_HOST_SUPPORT_STOPREQUEST_H

// SIGINT and SIGTERM while a job is made and sent. Until anything can have reached
// the printer or the disk, a stop ends the program at once with one line; from then
// on it is only recorded, wakes the waits that watch wakeDescriptor(), and the job
// ends at the next chunk with the count of what was delivered.

#include "outcome.h"

namespace velkora {
namespace stopRequest {

// Installs the handlers, stopping at once.
void watch();
// From now on a stop is recorded, not acted on.
void defer();
// The stop signal that came, or 0.
int signalNumber();
// Readable once a stop came, for poll().
int wakeDescriptor();
// "stopped by SIGINT" or "stopped by SIGTERM", with the stopped status.
Failure stopped();

} // namespace stopRequest
} // namespace velkora

#endif
