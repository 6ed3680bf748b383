#include "terminalInput.h"

#include "processControl.h"
#include "fileSystem.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <windows.h>
#include <io.h>

namespace velkora {

// A console has a mode; a file or a pipe has none.
bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

namespace {

HANDLE handleOf(ConsoleStream stream)
{
    return GetStdHandle(stream == ConsoleStream::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

} // namespace

bool isConsole(ConsoleStream stream)
{
    DWORD mode = 0;
    return GetConsoleMode(handleOf(stream), &mode) != 0;
}

bool writeToConsole(ConsoleStream stream, const QString &text)
{
    if (!isConsole(stream))
        return false;
    const HANDLE console = handleOf(stream);
    // What the C runtime holds goes first, so that the lines keep their order.
    std::fflush(stream == ConsoleStream::error ? stderr : stdout);
    // A console takes a few thousand characters a call at most.
    const int mostAtOnce = 4096;
    for (int at = 0; at < text.size(); at += mostAtOnce) {
        DWORD written = 0;
        const int size = qMin(mostAtOnce, text.size() - at);
        if (!WriteConsoleW(console, text.utf16() + at, DWORD(size), &written, nullptr))
            break;
    }
    return true;
}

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

namespace {

// Reads and writes of up to this much at a time: the system's calls take 32-bit sizes.
const qint64 largestCall = 1 << 30;

// How many names are tried before the folder counts as unusable.
const int nameAttempts = 16;

} // namespace

Failure InputSpool::failure(const QString &doing) const
{
    return Failure(ExitStatus::Output, QStringLiteral("cannot %1 a temporary file in %2: %3")
                                           .arg(doing, QDir::toNativeSeparators(folder), lastSystemError()));
}

// Named, since Windows makes no unnamed files, and shared for reading: the picture
// readers open it again by its name, which a file deleted on its close would refuse
// them (they do not share deletion). Only a program killed outright leaves it behind.
Outcome<Done> InputSpool::create()
{
    folder = QDir::tempPath();
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString name = QDir(folder).filePath(QStringLiteral("velkora-print-%1.tmp")
                                                       .arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                            QLatin1Char('0')));
        const QString native = QDir::toNativeSeparators(name);
        file.reset(CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr));
        if (file.isValid()) {
            fileName = native;
            return done;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return failure(QStringLiteral("make"));
}

InputSpool::~InputSpool()
{
    if (!file.isValid())
        return;
    file.reset();
    DeleteFileW(reinterpret_cast<const wchar_t *>(fileName.utf16()));
}

Outcome<Done> InputSpool::append(const char *data, qint64 size)
{
    if (!file.isValid()) {
        const Outcome<Done> created = create();
        if (created.failed())
            return created;
    }
    for (qint64 left = size; left > 0;) {
        OVERLAPPED at = {};
        const qint64 offset = length + (size - left);
        at.Offset = DWORD(offset & 0xffffffff);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD written = 0;
        if (!WriteFile(file.get(), data + (size - left), DWORD(qMin(left, largestCall)), &written, &at))
            return failure(QStringLiteral("write"));
        left -= written;
    }
    length += size;
    return done;
}

Outcome<qint64> InputSpool::read(qint64 offset, char *data, qint64 size) const
{
    qint64 got = 0;
    while (got < size && offset + got < length) {
        OVERLAPPED at = {};
        at.Offset = DWORD((offset + got) & 0xffffffff);
        at.OffsetHigh = DWORD((offset + got) >> 32);
        DWORD taken = 0;
        if (!ReadFile(file.get(), data + got, DWORD(qMin(size - got, largestCall)), &taken, &at))
            return failure(QStringLiteral("read"));
        // The file is ours alone: it cannot have shrunk.
        if (taken == 0) {
            SetLastError(ERROR_HANDLE_EOF);
            return failure(QStringLiteral("read"));
        }
        got += taken;
    }
    return got;
}

QString InputSpool::path() const
{
    return file.isValid() ? fileName : QString();
}

} // namespace velkora
