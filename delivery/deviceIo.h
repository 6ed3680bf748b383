#ifndef VELKORA_DELIVERY_DEVICEIO_H
#define VELKORA_DELIVERY_DEVICEIO_H

// Device I/O below the transports, what only one system has: which --to names a device,
// a device opened and written without blocking past a timeout, and what a serial line
// asks beyond the toolkit's port. The build takes deviceIo_posix.cpp or
// deviceIo_windows.cpp; what both share is in deviceIo.cpp.

#include "fileSystem.h"
#include "outcome.h"
#include "transport.h"

#include <QtCore/QString>

namespace velkora {

// Which --to names a printer device, as the system names devices: files under /dev on
// POSIX; COM1, LPT1, NUL or \\.\NAME on Windows.

// The devices --to takes, as the help gives them: "a device such as /dev/usb/lp0,
// serial:/dev/ttyUSB0?..." on POSIX, Windows' ports there.
QString deviceExamples();

// Whether path is one of the system's port names (COM3, LPT1): never on POSIX.
bool namesPort(const QString &path);

// Whether path names a device by its form alone, there or not (its opening says):
// never on POSIX, where a device is a file and what is there tells.
bool namesDeviceByForm(const QString &path);

// For a path that is not there: the failure for one that names a device (a printer
// unplugged or switched off: a file made in its place would print nothing), or for
// one in the other system's form (/dev/... on Windows); none for a path that may be
// a new file.
Outcome<Done> refuseMissingDevice(const QString &path);

// The name the system's open call takes: on Windows \\.\COM10 for COM10, since only
// COM1 to COM9 are known without it, and \\.\NUL for NUL.
QString deviceOpenName(const QString &path);

// A device or a named pipe opened for writing without blocking: open() of a pipe
// waits for a reader, and a device's driver may wait for the printer, both for as
// long as they like.

// The descriptor, in non-blocking mode. A pipe nobody reads yet is tried again for up
// to timeoutMs; name is the device's name for the messages.
Outcome<UniqueFd> openDeviceWithin(const QString &path, const QString &name, int timeoutMs);

// Bytes written to a device, a pipe or a socket without ever blocking past a timeout:
// the writer waits for room with poll(), which a stop signal also ends; on Windows a
// socket likewise (FD_WRITE), anything else by an overlapped write a chunk at a time.

struct DescriptorWrite
{
    enum Result { done, failed, timedOut, stopped };
    Result result = done;
    qint64 written = 0; // of the bytes asked for, before the end
    int error = 0;      // errno, or GetLastError() on Windows, when failed

    // The system's reason, when failed.
    QString reason() const;
};

// Waits at most timeoutMs each time the descriptor takes nothing. A stop ends the write
// where a chunk of the run ends: at once where the bytes taken end one, else at the
// next end, all within timeoutMs of the stop. A descriptor in
// blocking mode (standard output, shared with the shell) is given no more than a pipe
// takes at once after poll() has found room, so that the write itself cannot block.
DescriptorWrite writeWithin(NativeHandle descriptor, const ChunkRun &run, int timeoutMs);

// Where a write that a stop reaches ends: the end of the chunk the bytes written so far
// end in, so that the printer gets no part of a chunk; written itself where they end one
// or none is written.
qint64 stopPoint(const ChunkRun &run, qint64 written);

// Standard output, as the shell gave it.
NativeHandle standardOutputHandle();

// For a write that did not finish: the stopped failure, or the transport failure
// with the sentence for a timeout or for a failure, led by the stop when one came.
Failure unfinishedWrite(const DescriptorWrite &outcome, const QString &timedOut, const QString &failed);

// What the serial transport asks of the system beyond what the toolkit's port offers:
// whether serial:PORT names something that is no serial line, and what the system's
// queue for the line still holds.

// The usage failure for a port that exists and is not a terminal device (a file, a
// folder, a pipe, /dev/null); none for a serial line, or for a port not there, whose
// open says so.
Outcome<Done> checkSerialPort(const QString &port);

// The bytes written to the open port's handle that the system has yet to send down the
// line (TIOCOUTQ; on Windows the driver's output queue); 0 where it cannot tell.
qint64 bytesQueuedForLine(qintptr handle);

} // namespace velkora

#endif
