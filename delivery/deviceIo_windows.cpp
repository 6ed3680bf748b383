#include "deviceIo.h"

#include "fileSystem.h"
#include "processControl.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include <winsock2.h>
#include <windows.h>

namespace velkora {

namespace {

// The null device, as the shell takes it in any case.
bool isNullDevice(const QString &path)
{
    return path.compare(QLatin1String("NUL"), Qt::CaseInsensitive) == 0;
}

bool isDeviceNamespace(const QString &path)
{
    return path.startsWith(QLatin1String("\\\\.\\")) || path.startsWith(QLatin1String("//./"));
}

} // namespace

QString deviceExamples()
{
    return QStringLiteral("a port such as LPT1 or COM3 (NUL for none), serial:COM3?baud=9600&flow=rtscts|xonxoff|none");
}

// COM1 to COM256 and LPT1 to LPT9, as the system names its ports, in any case.
bool namesPort(const QString &path)
{
    static const QRegularExpression port(QStringLiteral("^(COM[1-9][0-9]{0,2}|LPT[1-9])$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return port.match(path).hasMatch();
}

bool namesDeviceByForm(const QString &path)
{
    return namesPort(path) || isNullDevice(path) || isDeviceNamespace(path);
}

Outcome<Done> refuseMissingDevice(const QString &path)
{
    if (path.startsWith(QLatin1String("/dev/")))
        return Failure(ExitStatus::Usage,
                       QStringLiteral("%1 is a Linux device; on Windows a printer is COM3, LPT1, \\\\.\\NAME or "
                                      "printer:NAME")
                           .arg(path));
    return done;
}

QString deviceOpenName(const QString &path)
{
    return namesPort(path) || isNullDevice(path) ? QStringLiteral("\\\\.\\") + path.toUpper() : path;
}

// Overlapped, so that every write can be waited on for a time and cancelled. A named
// pipe whose every instance is taken is waited for, within timeoutMs.
Outcome<UniqueFd> openDeviceWithin(const QString &path, const QString &name, int timeoutMs)
{
    const QString native = QDir::toNativeSeparators(deviceOpenName(path));
    const auto *wide = reinterpret_cast<const wchar_t *>(native.utf16());
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        UniqueFd device(CreateFileW(wide, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
        if (device.isValid())
            return device;
        const DWORD error = GetLastError();
        // The system's "File not found." for a port says nothing of a port.
        if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && namesPort(path))
            return Failure(
                ExitStatus::Delivery,
                QStringLiteral("cannot write to %1: there is no port %2 on this computer").arg(name, path.toUpper()));
        if (error != ERROR_PIPE_BUSY)
            return Failure(ExitStatus::Delivery,
                           QStringLiteral("cannot write to %1: %2").arg(name, systemErrorText(int(error))));
        if (deadline.hasExpired() || !WaitNamedPipeW(wide, DWORD(qMax<qint64>(1, deadline.remainingTime()))))
            return Failure(ExitStatus::Delivery,
                           QStringLiteral("cannot write to %1: the pipe had no room for a writer within %2 ms")
                               .arg(name)
                               .arg(timeoutMs));
    }
}

namespace {

bool isSocket(HANDLE handle)
{
    int type = 0;
    int size = sizeof type;
    return getsockopt(SOCKET(handle), SOL_SOCKET, SO_TYPE, reinterpret_cast<char *>(&type), &size) == 0;
}

DescriptorWrite failedWith(DescriptorWrite outcome, int error)
{
    outcome.result = DescriptorWrite::failed;
    outcome.error = error;
    return outcome;
}

// A socket written as on POSIX: non-blocking sends of what is left of the run, a wait
// for room (FD_WRITE) or a stop between them. A stop ends the run where a chunk ends:
// at once where the bytes taken end one, else once the chunk under way is sent, within
// timeoutMs. An overlapped write of a run could not be ended there, and Wine never
// finishes cancelling one a printer has taken part of.
DescriptorWrite writeToSocket(SOCKET socket, const ChunkRun &run, int timeoutMs)
{
    DescriptorWrite outcome;
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0)
        return failedWith(outcome, WSAGetLastError());
    // The wait for room is made only once the socket has none: each call of the
    // system's is a round trip to Wine's server, which a run a call made the most of.
    UniqueFd room;
    const char *data = run.bytes.constData();
    qint64 size = run.bytes.size();
    bool stopping = false;
    QDeadlineTimer stopDeadline;
    while (outcome.written < size) {
        const int taken = send(socket, data + outcome.written, int(size - outcome.written), 0);
        if (taken > 0) {
            outcome.written += taken;
            continue;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return failedWith(outcome, WSAGetLastError());
        if (!room.isValid()) {
            room = UniqueFd(WSACreateEvent());
            if (room.get() == WSA_INVALID_EVENT)
                return failedWith(outcome, WSAGetLastError());
            if (WSAEventSelect(socket, room.get(), FD_WRITE | FD_CLOSE) != 0)
                return failedWith(outcome, WSAGetLastError());
            // Room that came before the event was chosen is told by no event.
            continue;
        }
        const HANDLE watched[2] = {room.get(), stopRequest::wakeHandle()};
        const DWORD count = stopping || watched[1] == invalidNativeHandle() ? 1 : 2;
        const DWORD ready = WaitForMultipleObjects(count, watched, FALSE,
                                                   DWORD(stopping ? qMax<qint64>(0, stopDeadline.remainingTime())
                                                                  : timeoutMs));
        if (!stopping && stopRequest::signalNumber() != 0) {
            size = stopPoint(run, outcome.written);
            if (size == outcome.written) {
                outcome.result = DescriptorWrite::stopped;
                return outcome;
            }
            stopping = true;
            stopDeadline.setRemainingTime(timeoutMs);
            continue;
        }
        if (ready == WAIT_TIMEOUT) {
            outcome.result = DescriptorWrite::timedOut;
            return outcome;
        }
        WSANETWORKEVENTS events = {};
        WSAEnumNetworkEvents(socket, room.get(), &events);
        if ((events.lNetworkEvents & FD_CLOSE) && events.iErrorCode[FD_CLOSE_BIT] != 0)
            return failedWith(outcome, events.iErrorCode[FD_CLOSE_BIT]);
    }
    // The socket stays non-blocking; the event it would set goes with this call.
    if (room.isValid())
        WSAEventSelect(socket, nullptr, 0);
    if (stopping)
        outcome.result = DescriptorWrite::stopped;
    return outcome;
}

// One overlapped write, waited on for at most timeoutMs; cancelled when it is not done
// by then, with what it had written.
DescriptorWrite writeChunk(HANDLE handle, const char *data, DWORD size, int timeoutMs, HANDLE finished)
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

// A socket is written as on POSIX (writeToSocket), a whole run at the speed of the
// line: a write a chunk took a call of the system's for each 76-byte raster row, thirty
// times the time on the line. Any other handle (a serial line, a pipe, a device,
// standard output) is written a chunk a call: a run takes a minute down a slow line,
// and an overlapped write cannot be ended where a chunk ends, so a stop is taken
// between its chunks, the one under way finished within the timeout.
DescriptorWrite writeWithin(NativeHandle descriptor, const ChunkRun &run, int timeoutMs)
{
    DescriptorWrite outcome;
    if (stopRequest::signalNumber() != 0) {
        outcome.result = DescriptorWrite::stopped;
        return outcome;
    }
    if (isSocket(descriptor))
        return writeToSocket(SOCKET(descriptor), run, timeoutMs);
    const UniqueFd finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!finished.get())
        return failedWith(outcome, int(GetLastError()));
    int start = 0;
    for (const int end : run.ends) {
        if (stopRequest::signalNumber() != 0) {
            outcome.result = DescriptorWrite::stopped;
            return outcome;
        }
        ResetEvent(finished.get());
        const DescriptorWrite chunk = writeChunk(descriptor, run.bytes.constData() + start, DWORD(end - start),
                                                 timeoutMs, finished.get());
        outcome.written += chunk.written;
        if (chunk.result != DescriptorWrite::done) {
            outcome.result = chunk.result;
            outcome.error = chunk.error;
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

// A port is a name of the system's, not a file to look at: its opening says what it is.
// A path of Linux's is refused here, since no port of Windows has that name.
Outcome<Done> checkSerialPort(const QString &port)
{
    if (port.startsWith(QLatin1Char('/')))
        return Failure(ExitStatus::Usage,
                       QStringLiteral("serial:%1: a Linux device; on Windows a serial port is COM3").arg(port));
    return done;
}

qint64 bytesQueuedForLine(qintptr handle)
{
    DWORD errors = 0;
    COMSTAT state = {};
    return ClearCommError(reinterpret_cast<HANDLE>(handle), &errors, &state) ? qint64(state.cbOutQue) : 0;
}

} // namespace velkora
