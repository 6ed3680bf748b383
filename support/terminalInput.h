#ifndef VELKORA_SUPPORT_TERMINALINPUT_H
#define VELKORA_SUPPORT_TERMINALINPUT_H

// The platform's seam for input and the terminal: whether a person watches standard
// error, text written to a Windows console by its characters, a read that a stop ends,
// and the spool for input read twice. One implementation for POSIX
// (terminalInput_posix.cpp), one for Windows (terminalInput_windows.cpp); the build
// takes the one for its system.

#include "outcome.h"
#include "fileSystem.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace velkora {

// Whether a person is likely to watch standard error: a terminal on POSIX, a console on
// Windows; and text written to a Windows console by its characters.
bool standardErrorIsTerminal();

enum class ConsoleStream { output, error };

// A Windows console: never on POSIX.
bool isConsole(ConsoleStream stream);

// Where the stream is a Windows console, writes the text to it by its characters
// (WriteConsoleW) and is true: a console shows bytes in its own code page (437, 936),
// neither the UTF-8 of preview --text nor the ANSI code page of the messages. False on
// POSIX and for a file or a pipe, which take the bytes as they are.
bool writeToConsole(ConsoleStream stream, const QString &text);

// Reading an input that can keep its reader waiting: a pipe, a terminal, a FIFO. The
// toolkit's file reads wait on through a stop, and on Windows take a second read at a
// pipe's end for an error; this reads straight from the system, and a stop that comes
// while it waits ends the wait.
// Reads at most size bytes from descriptor (as QFile::handle() gives it), waiting for
// some: the count read, 0 at the input's end. Once stops are watched, a stop that comes
// while it waits is stopRequest::stopped(); a failure of the system's is the input
// status with the system's reason alone.
Outcome<qint64> readWaiting(int descriptor, char *data, qint64 size);

// Input that can be read only once (standard input, a pipe, a device), kept on the
// disk as it is read so that it can be read again. The file is made in the temporary
// folder (TMPDIR, else /tmp) without a name, or loses it at once where the file system
// cannot make unnamed files: nothing that ends the program, a signal or a crash, can
// leave it behind. On Windows it is made in the user's temporary folder, where readers
// that take only a name can open it too, and deleted as the spool goes.
class InputSpool
{
public:
    InputSpool() = default;
    ~InputSpool();
    InputSpool(const InputSpool &) = delete;
    InputSpool &operator=(const InputSpool &) = delete;

    // Adds the bytes at the end; the first call makes the file, even for none.
    Outcome<Done> append(const char *data, qint64 size);
    // What the spool holds, in bytes.
    qint64 size() const { return length; }
    // Up to size bytes from offset, fewer only at the end.
    Outcome<qint64> read(qint64 offset, char *data, qint64 size) const;
    // A name that opens the file afresh, for a reader that takes only a name (libpng,
    // the toolkit's picture readers); empty before the first append.
    QString path() const;

private:
    Outcome<Done> create();
    Failure failure(const QString &doing) const;

    UniqueFd file;
    qint64 length = 0;
    QString folder;
    // The file's name where it has one (Windows); /proc/self/fd names it on Linux.
    QString fileName;
};

} // namespace velkora

#endif
