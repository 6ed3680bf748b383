#include "descriptorWriting.h"

#include "support/stopRequest.h"
#include "support/uniqueFd.h"

#include <QtCore/QVector>

#include <winsock2.h>

#include <windows.h>

namespace velkora {

namespace {

bool isSocket(HANDLE handle)
{
    int type = 0;
    int size = sizeof type;
    return getsockopt(SOCKET(handle), SOL_SOCKET, SO_TYPE, reinterpret_cast<char *>(&type), &size) == 0;
}

// One overlapped write, waited on for at most timeoutMs; cancelled when it is not done
// by then, with what it had written.
DescriptorWrite writePart(HANDLE handle, const char *data, DWORD size, int timeoutMs, HANDLE finished)
{
    DescriptorWrite outcome;
    OVERLAPPED write = {};
    write.hEvent = finished;
    DWORD written = 0;
    // Standard output, opened by the shell without overlapping, is written as it is, a
    // call that returns once the system has the bytes: an offset given with it would
    // put them at the start of a file it is redirected to.
    if (handle == GetStdHandle(STD_OUTPUT_HANDLE)) {
        if (!WriteFile(handle, data, size, &written, nullptr)) {
            outcome.result = DescriptorWrite::failed;
            outcome.error = int(GetLastError());
        }
        outcome.written = written;
        return outcome;
    }
    if (WriteFile(handle, data, size, &written, &write)) {
        outcome.written = written;
        return outcome;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
        outcome.result = DescriptorWrite::failed;
        outcome.error = int(GetLastError());
        return outcome;
    }
    if (WaitForSingleObject(finished, DWORD(timeoutMs)) == WAIT_TIMEOUT) {
        CancelIoEx(handle, &write);
        outcome.result = DescriptorWrite::timedOut;
    }
    if (!GetOverlappedResult(handle, &write, &written, TRUE) && outcome.result == DescriptorWrite::done) {
        outcome.result = DescriptorWrite::failed;
        outcome.error = int(GetLastError());
    }
    outcome.written = written;
    if (outcome.result == DescriptorWrite::done && written < size) {
        outcome.result = DescriptorWrite::failed;
        outcome.error = ERROR_WRITE_FAULT;
    }
    return outcome;
}

} // namespace

// A socket takes the whole run in one write: a write a chunk took a call of the
// system's for each 76-byte raster row, a hundred times the time on the line. The run
// ends where a chunk ends, so a stop taken between runs ends on a whole chunk. Any
// other handle (a port, a pipe, standard output) is written a chunk a call: a run takes
// a minute down a slow line, and an overlapped write cannot be ended where a chunk
// ends, so a stop is taken between its chunks. The write under way is finished within
// the timeout.
DescriptorWrite writeWithin(NativeHandle descriptor, const ChunkRun &run, int timeoutMs)
{
    DescriptorWrite outcome;
    if (run.ends.isEmpty())
        return outcome;
    const UniqueFd finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!finished.get()) {
        outcome.result = DescriptorWrite::failed;
        outcome.error = int(GetLastError());
        return outcome;
    }
    const QVector<int> writeEnds = isSocket(descriptor) ? QVector<int>{run.ends.last()} : run.ends;
    int start = 0;
    for (const int end : writeEnds) {
        if (stopRequest::signalNumber() != 0) {
            outcome.result = DescriptorWrite::stopped;
            return outcome;
        }
        ResetEvent(finished.get());
        const DescriptorWrite part = writePart(descriptor, run.bytes.constData() + start, DWORD(end - start), timeoutMs,
                                               finished.get());
        outcome.written += part.written;
        if (part.result != DescriptorWrite::done) {
            outcome.result = part.result;
            outcome.error = part.error;
            return outcome;
        }
        start = end;
    }
    return outcome;
}

NativeHandle standardOutputHandle()
{
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

} // namespace velkora
