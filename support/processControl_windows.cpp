#include "processControl.h"

#include "fileSystem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <windows.h>
#include <fcntl.h>
#include <io.h>

namespace velkora {

void setUpProcess()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // A job or a drawing on standard output, a job on standard input, goes byte for byte:
    // the C runtime's text mode would add a CR before each LF, or take it away.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

// Sockets, files and the rest are kernel handles, of which a process may hold about
// sixteen million: no count of connections comes near it. (The C runtime's own limit,
// _getmaxstdio(), bounds only its FILE streams, which serve does not use per
// connection.)
std::optional<FileHandleCount> fileHandleCount()
{
    return std::nullopt;
}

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

namespace {

const int standardError = 2;

} // namespace

SilencedStandardError::SilencedStandardError() : saved(_dup(standardError))
{
    const int null = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (saved >= 0 && null >= 0) {
        std::fflush(stderr);
        _dup2(null, standardError);
    }
    if (null >= 0)
        _close(null);
}

SilencedStandardError::~SilencedStandardError()
{
    if (saved < 0)
        return;
    std::fflush(stderr);
    _dup2(saved, standardError);
    _close(saved);
}

int unsilencedStandardError()
{
    static const int copy = _dup(standardError);
    return copy >= 0 ? copy : standardError;
}

QList<QByteArray> systemCharsetNames()
{
    const UINT page = ::GetACP();
    // The code pages whose usual name is not windows-N.
    const struct
    {
        UINT page;
        const char *name;
    } named[] = {{936, "GBK"}, {932, "Shift_JIS"}, {949, "EUC-KR"}, {950, "Big5"}, {65001, "UTF-8"}};
    QList<QByteArray> names;
    for (const auto &known : named)
        if (known.page == page)
            names.append(known.name);
    names << "windows-" + QByteArray::number(page) << "CP" + QByteArray::number(page);
    return names;
}

QString libraryNotFound(const QStringList &libraries, const QString &moduleFolder)
{
    for (const QString &library : libraries) {
        const auto *wide = reinterpret_cast<const wchar_t *>(library.utf16());
        // The application's folder, the system's folders and PATH, as the loader looks.
        if (GetModuleHandleW(wide) || QFileInfo::exists(moduleFolder + QLatin1Char('/') + library)
            || SearchPathW(nullptr, wide, nullptr, 0, nullptr, nullptr) > 0)
            continue;
        return library;
    }
    return QString();
}

} // namespace velkora
