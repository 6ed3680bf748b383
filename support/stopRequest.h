#ifndef VELKORA_SUPPORT_STOPREQUEST_H
#define VELKORA_SUPPORT_STOPREQUEST_H

// A stop asked of the program, the one mechanism of a job, of serve and of the CUPS
// filter: SIGINT or SIGTERM on POSIX; on Windows Ctrl+C, Ctrl+Break or the console
// closed, each taken as SIGINT. Until anything can have reached the printer or the
// disk, a stop ends the program at once with one line and the stopped status; from
// then on it is only recorded, wakes the waits that watch wakeHandle(), calls what
// callOnEachStop was given, and the job ends at the next chunk with the count of what
// was delivered. The build takes stopRequest_posix.cpp or stopRequest_windows.cpp.

#include "nativeHandle.h"
#include "outcome.h"

#include <functional>

namespace velkora {
namespace stopRequest {

// Takes stops from now on, ending at once until defer(); a caller that never ends at
// once (the CUPS filter) defers first.
void watch();
// From now on a stop is recorded, not acted on.
void defer();
// The stop that came, as the signal it is or stands for (SIGINT, SIGTERM), or 0.
int signalNumber();
// Once a stop came: readable, for poll(), on POSIX; set, for a wait, on Windows.
NativeHandle wakeHandle();
// "stopped by SIGINT" or "stopped by SIGTERM", with the stopped status.
Failure stopped();
// What the user does to stop, as the help says it: "SIGINT or SIGTERM"; on Windows
// "Ctrl+C, Ctrl+Break or closing the console".
QString stopNames();
// Defers, and calls onStop on the main thread's event loop once for each stop that
// comes from now on (serve: the first lets the jobs under way end, a second cuts them
// off); an empty function ends the calls. On POSIX the system calls a stop interrupts
// are carried on meanwhile, as the event loop's threads expect. The failure says why a
// stop cannot reach the loop.
Outcome<Done> callOnEachStop(const std::function<void()> &onStop);

} // namespace stopRequest
} // namespace velkora

#endif
