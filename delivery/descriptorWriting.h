#ifndef VELKORA_DELIVERY_DESCRIPTORWRITING_H
#define VELKORA_DELIVERY_DESCRIPTORWRITING_H

// Bytes written to a device, a pipe or a socket without ever blocking past a timeout:
// the writer waits for room with poll(), which a stop signal also ends; on Windows a
// socket likewise (FD_WRITE), anything else by an overlapped write a chunk at a time. The build takes
// descriptorWriting_posix.cpp or descriptorWriting_windows.cpp.

#include "support/nativeHandle.h"
#include "support/outcome.h"
#include "transport.h"

#include <QtCore/QString>

namespace velkora {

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

} // namespace velkora

#endif
