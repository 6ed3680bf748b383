#include "waitingRead.h"

#include "stopRequest.h"
#include "systemError.h"

#include <algorithm>
#include <vector>

#include <io.h>
#include <windows.h>

namespace velkora {

namespace {

// Ctrl+C ends a read from the console as if the input had ended, before the handler's
// thread has recorded the stop: a console's end waits this long for that stop.
const DWORD consoleStopMs = 250;

// A read that runs on a thread of its own, so that the caller can stop waiting for it:
// no pipe of Windows wakes a wait when bytes come (and Wine cannot even look into one),
// and a stop cannot end a ReadFile under way. The bytes land in the read's own buffer,
// which the caller and the thread share until the last of them lets go.
struct PendingRead
{
    HANDLE handle;
    std::vector<char> bytes;
    DWORD got = 0;
    DWORD error = 0;
    LONG holders = 2;
};

void letGo(PendingRead *read)
{
    if (InterlockedDecrement(&read->holders) == 0)
        delete read;
}

DWORD WINAPI readOnItsThread(void *parameter)
{
    auto *read = static_cast<PendingRead *>(parameter);
    if (!ReadFile(read->handle, read->bytes.data(), DWORD(read->bytes.size()), &read->got, nullptr))
        read->error = GetLastError();
    letGo(read);
    return 0;
}

// The read's count, or 0 for a pipe whose writer has gone; else the system's reason.
Outcome<qint64> readResult(DWORD got, DWORD error)
{
    if (error == 0 || error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
        return qint64(error == 0 ? got : 0);
    return Failure(ExitStatus::Input, systemErrorText(int(error)));
}

// True once a stop came, or came within ms.
bool stopCame(DWORD ms)
{
    const HANDLE wake = stopRequest::wakeHandle();
    if (wake == invalidNativeHandle()) {
        Sleep(ms);
        return stopRequest::signalNumber() != 0;
    }
    return WaitForSingleObject(wake, ms) == WAIT_OBJECT_0 || stopRequest::signalNumber() != 0;
}

} // namespace

Outcome<qint64> readWaiting(int descriptor, char *data, qint64 size)
{
    if (stopRequest::signalNumber() != 0)
        return stopRequest::stopped();
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    auto *read = new PendingRead{handle, std::vector<char>(size_t(qMin<qint64>(size, 1 << 30)))};
    const HANDLE thread = CreateThread(nullptr, 0, readOnItsThread, read, 0, nullptr);
    if (!thread) {
        const QString reason = lastSystemError();
        delete read;
        return Failure(ExitStatus::Input, reason);
    }
    const HANDLE wake = stopRequest::wakeHandle();
    const HANDLE waits[2] = {thread, wake};
    const DWORD woken = WaitForMultipleObjects(wake == invalidNativeHandle() ? 1 : 2, waits, FALSE, INFINITE);
    CloseHandle(thread);
    if (woken != WAIT_OBJECT_0) {
        // The thread keeps the buffer until its read ends, or the program does.
        letGo(read);
        return stopRequest::stopped();
    }
    const Outcome<qint64> got = readResult(read->got, read->error);
    if (!got.failed())
        std::copy(read->bytes.cbegin(), read->bytes.cbegin() + got.value(), data);
    letGo(read);
    DWORD mode = 0;
    if (!got.failed() && got.value() == 0 && GetConsoleMode(handle, &mode) && stopCame(consoleStopMs))
        return stopRequest::stopped();
    return got;
}

} // namespace velkora
