#ifndef VELKORA_CUPS_STOPSIGNAL_H
#define VELKORA_CUPS_STOPSIGNAL_H

// CUPS cancels a job by sending its filters SIGTERM, taken by the host's stop request
// (support/processControl.h), deferred from the start. The handler only notes the signal:
// the filter stops at the next chunk boundary, since a raster row command cut short
// would have the printer read the next job's first bytes as dots. A read or write the
// signal interrupts returns, so a filter waiting for input notices at once. A closed
// standard output is reported by the write that meets it, not by SIGPIPE.
namespace velkora {

void handleStopSignals();
// 0 until SIGTERM or SIGINT arrives, then that signal's number.
int stopSignalNumber();
inline bool stopRequested()
{
    return stopSignalNumber() != 0;
}

} // namespace velkora

#endif
