#ifndef VELKORA_CUPS_STOPSIGNAL_H
#define VELKORA_CUPS_STOPSIGNAL_H

// CUPS cancels a job by sending its filters SIGTERM. The filter then stops where it is
// with one line for the log; a page half written no longer matters. A closed standard
// output is reported by the write that meets it, not by SIGPIPE.
namespace velkora {

void handleStopSignals();

} // namespace velkora

#endif
