#include "stopRequest.h"

#include "systemError.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <atomic>
#include <csignal>

#include <windows.h>

namespace velkora {
namespace stopRequest {

namespace {

std::atomic<bool> deferred{false};
std::atomic<int> received{0};
// Manual-reset: set for good once a stop came.
HANDLE wakeEvent = nullptr;
// A slim lock, not std::mutex, which MinGW's default thread model lacks.
SRWLOCK eachStopLock = SRWLOCK_INIT;
std::function<void()> eachStop;

const char stoppedByInterrupt[] = "velkora-print: stopped by SIGINT; nothing sent\r\n";

// The system calls this on a thread of its own, so it may do what a signal handler
// may not; it still ends the program the way the POSIX handler does.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    if (!deferred) {
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), stoppedByInterrupt, DWORD(sizeof stoppedByInterrupt - 1), &written,
                  nullptr);
        TerminateProcess(GetCurrentProcess(), UINT(ExitStatus::Stopped));
    }
    received = SIGINT;
    SetEvent(wakeEvent);
    AcquireSRWLockExclusive(&eachStopLock);
    if (eachStop && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), eachStop, Qt::QueuedConnection);
    ReleaseSRWLockExclusive(&eachStopLock);
    // The system ends the process once this returns from a closed console, and anyway
    // a few seconds later: the main thread has that long to end the job with its count,
    // and its exit ends this thread.
    if (event == CTRL_CLOSE_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

} // namespace

void watch()
{
    if (!wakeEvent)
        wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void defer()
{
    deferred = true;
}

int signalNumber()
{
    return received;
}

NativeHandle wakeHandle()
{
    return wakeEvent ? wakeEvent : invalidNativeHandle();
}

Failure stopped()
{
    return Failure(ExitStatus::Stopped, QStringLiteral("stopped by SIGINT"));
}

QString stopNames()
{
    return QStringLiteral("Ctrl+C, Ctrl+Break or closing the console");
}

Outcome<Done> callOnEachStop(const std::function<void()> &onStop)
{
    AcquireSRWLockExclusive(&eachStopLock);
    eachStop = onStop;
    ReleaseSRWLockExclusive(&eachStopLock);
    if (!onStop)
        return done;
    defer();
    watch();
    if (!wakeEvent)
        return Failure(ExitStatus::Serving, QStringLiteral("cannot set up stop handling: %1").arg(lastSystemError()));
    return done;
}

} // namespace stopRequest
} // namespace velkora
