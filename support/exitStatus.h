#ifndef VELKORA_SUPPORT_EXITSTATUS_H
#define VELKORA_SUPPORT_EXITSTATUS_H

// What velkora-print's exit status says about the run, one cause to a number.

#include <QtCore/QString>

namespace velkora {

enum class ExitStatus {
    Done = 0,
    Usage = 2,    // wrong usage
    Input = 3,    // input unreadable, invalid or over a limit
    Plugin = 4,   // plug-in missing or incomplete
    Delivery = 5, // job not (wholly) delivered
    Output = 6,   // our own output not written: a drawing, a saved job, the serve folder
    Serving = 7,  // cannot serve: listen, signals, no file handle for a connection
    Memory = 8,   // memory exhausted
    Stopped = 130 // stopped by SIGINT or SIGTERM
};

// The table as --help shows it: "Exit status:", then one status a line.
QString exitStatusTable();

} // namespace velkora

#endif
