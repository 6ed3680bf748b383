#ifndef VELKORA_SUPPORT_PROCESSCONTROL_H
#define VELKORA_SUPPORT_PROCESSCONTROL_H

// The platform's seam for the process and its stops: what the system would do to the
// program on its own turned into failures, how many files it may hold open, the stop
// asked of it, a silenced standard error, the system's character set and the libraries
// its loader finds; with the portable code above them in processControl.cpp: stops as
// calls on the event loop, and the pause gate for tests.
// One implementation for POSIX (processControl_posix.cpp), one for Windows
// (processControl_windows.cpp); the build takes the one for its system.

#include "fileSystem.h"
#include "outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace velkora {

// The system's own 8-bit character set, what a text editor saves as "ANSI": on Windows
// the ANSI code page (GetACP), on POSIX the locale's character set
// (nl_langinfo(CODESET)). Its names, the usual one first, as a codec may know them:
// "GBK" and "CP936" for code page 936, "windows-1252" and "CP1252" for 1252; the
// locale's own name on POSIX.
QList<QByteArray> systemCharsetNames();

// What the system would otherwise do to the program on its own, turned into failures
// the program reports in its one line.
// On POSIX, a job file that outgrows the file-size limit is a failed write, reported as
// such and its temporary file removed, not a process killed by SIGXFSZ; a reader gone
// from a pipe is a failed write too, reported with the count, not SIGPIPE. On Windows,
// a crash or a missing drive ends the program without a dialog box that waits for a
// person at a till, and standard input and output carry bytes as they are.
void setUpProcess();

// The first of libraries, those a module names, that the system's loader finds neither
// loaded, nor in the module's folder, nor on the system's search path; empty when each
// is found. Windows says only "Module not found." for a module whose own file is there;
// on POSIX the loader's own message names the library, and none is looked for.
QString libraryNotFound(const QStringList &libraries, const QString &moduleFolder);

// How many files the process may hold open, and how many it holds: serve takes no more
// connections at once than leave room for the files each needs.
struct FileHandleCount
{
    // The limit (ulimit -n on POSIX).
    long limit = 0;
    // Those open now; -1 where the system cannot tell.
    int open = -1;
};

// None where the system sets no limit, or none it can tell.
std::optional<FileHandleCount> fileHandleCount();

// A stop asked of the program, the one mechanism of a job, of serve and of the CUPS
// filter: SIGINT or SIGTERM on POSIX; on Windows Ctrl+C, Ctrl+Break or the console
// closed, each taken as SIGINT. Until anything can have reached the printer or the
// disk, a stop ends the program at once with one line and the stopped status; from
// then on it is only recorded, wakes the waits that watch wakeHandle(), calls what
// callOnEachStop was given, and the job ends at the next chunk with the count of what
// was delivered.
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

// libpng writes its complaints straight to standard error; the failure that follows
// says what went wrong in one line of its own. While one of these lives, standard
// error goes nowhere.
class SilencedStandardError
{
public:
    SilencedStandardError();
    ~SilencedStandardError();
    SilencedStandardError(const SilencedStandardError &) = delete;
    SilencedStandardError &operator=(const SilencedStandardError &) = delete;

private:
    const int saved;
};

// A descriptor of standard error of the caller's own, made once: it keeps writing where
// standard error went at first while a SilencedStandardError lives. Standard error's
// own where none can be made.
int unsilencedStandardError();

// Stops delivered to the event loop as calls of a function, for as long as one of these
// lives: stopRequest's callOnEachStop with an owner, so that a server that ends takes
// its function back.
class StopSignals
{
public:
    StopSignals() = default;
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // onSignal is called once for each stop that comes.
    Outcome<Done> install(const std::function<void()> &onSignal);

private:
    bool installed = false;
};

// The testing aid of docs/testing.md, VELKORA_PAUSE_GATE=DIR, read once: at each pause
// (serve's drawings, the pauses between connection attempts) the program first writes
// a byte to the FIFO DIR/pause and waits for one from DIR/go, so that a test readies
// what comes next for as long as it likes, without guessing at times. Plain file calls,
// so that it works alike on every platform, velkora-print.exe under Wine included.
// Without the variable, or without the FIFOs, nothing pauses.
void passPauseGate();

} // namespace velkora

#endif
