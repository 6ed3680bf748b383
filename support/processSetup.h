#ifndef VELKORA_SUPPORT_PROCESSSETUP_H
#define VELKORA_SUPPORT_PROCESSSETUP_H

// What the system would otherwise do to the program on its own, turned into failures
// the program reports in its one line.

namespace velkora {

// On POSIX, a job file that outgrows the file-size limit is a failed write, reported as
// such and its temporary file removed, not a process killed by SIGXFSZ; a reader gone
// from a pipe is a failed write too, reported with the count, not SIGPIPE. On Windows,
// a crash or a missing drive ends the program without a dialog box that waits for a
// person at a till, and standard input and output carry bytes as they are.
void setUpProcess();

} // namespace velkora

#endif
