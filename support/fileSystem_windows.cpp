/*
 * Carries out the file seam with Windows calls, on two kinds of open file: handles for locking,
 * identity and opening, and the C runtime's descriptors for writing and syncing. Errors come in
 * two kinds as well: GetLastError() for the system's calls, errno for the runtime's. Folder making
 * and opening without following translate the first into the second, because their callers read
 * errno. Paths are turned to backslashes and passed as UTF-16.
 */
#include "fileSystem.h"

#include <QtCore/QDir>

#include <cerrno>
#include <climits>
#include <cstring>

#include <winsock2.h>
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <wchar.h>

namespace velkora {

// UniqueFd calls this only for a valid handle.
void UniqueFd::closeNativeHandle(NativeHandle handle)
{
    CloseHandle(handle);
}

namespace {

// One error number and the sentence shown for it; several numbers may share a sentence.
struct NetworkWords
{
    int error;
    const char *words;
};

// The network's errors as a user reads them: the system's own sentences for them
// ("The specified network name is no longer available", "An existing connection was
// forcibly closed by the remote host") speak of shares and hosts, not of a printer's
// connection. Overlapped socket calls report the file system's codes (64 for a reset).
const NetworkWords networkWords[] = {
    {ERROR_NETNAME_DELETED, "the other end reset the connection"},
    {WSAECONNRESET, "the other end reset the connection"},
    {WSAECONNABORTED, "this computer gave up the connection (no answer from the other end)"},
    {ERROR_CONNECTION_ABORTED, "this computer gave up the connection (no answer from the other end)"},
    {WSAECONNREFUSED, "nothing takes connections on that port (connection refused)"},
    {ERROR_CONNECTION_REFUSED, "nothing takes connections on that port (connection refused)"},
    {WSAETIMEDOUT, "the other end stopped answering (timed out)"},
    {ERROR_SEM_TIMEOUT, "the other end stopped answering (timed out)"},
    {WSAEHOSTUNREACH, "no route to that address (host unreachable)"},
    {ERROR_HOST_UNREACHABLE, "no route to that address (host unreachable)"},
    {WSAENETUNREACH, "that network cannot be reached from here"},
    {ERROR_NETWORK_UNREACHABLE, "that network cannot be reached from here"},
    {WSAENETDOWN, "this computer's network is down"},
    {WSAENETRESET, "the connection broke while it was idle (network reset)"},
};

} // namespace

QString lastSystemError()
{
    // GetLastError() has to be read before any other system call can change it.
    return systemErrorText(int(GetLastError()));
}

QString systemErrorText(int error)
{
    // The table is searched first, so its wording wins over the system's for the same number.
    for (const NetworkWords &known : networkWords)
        if (known.error == error)
            return QString::fromLatin1(known.words);
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the system makes the buffer and stores its address in text, which is
    // why a pointer to the pointer is passed. IGNORE_INSERTS leaves places such as %1 in the
    // sentence as they are, as there are no arguments to fill them.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // Trimmed because the system's sentences end in a line break, which would also hide the full
    // stop from the test below. A number without a sentence is given as itself, as in "system
    // error 12345".
    QString reason = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed()
                                : QStringLiteral("system error %1").arg(error);
    // The text has been copied into reason by now. After a failure the pointer is still null,
    // which LocalFree() accepts.
    LocalFree(text);
    // The system's sentences end in a full stop; the messages go on after them.
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

namespace {

// Only reads the handle; closing it stays with the caller.
std::optional<FileIdentity> identityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    // The order matters: the handle is tested before it is used, and info is read only once the
    // call has filled it. Pipes and consoles fail the disk test, folders the attribute test.
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK
        || !GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // The index comes in two halves of 32 bits: high 1 and low 2 give 4294967298. The high half is
    // widened before the shift, which would otherwise push it out of its 32 bits.
    return FileIdentity{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

// Opened for no access at all, shared with every other opener: only to ask who it is.
std::optional<FileIdentity> regularFileIdentity(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    // Backup semantics lets a folder be opened as well; identityOf() then turns it down by its
    // attribute. A failed opening gives INVALID_HANDLE_VALUE, which it turns down too.
    const UniqueFd file(CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return identityOf(file.get());
}

// Windows keeps no change time of its own apart from the last write's: that one counts twice.
std::optional<FileState> regularFileState(int descriptor)
{
    // The descriptor keeps the handle, so nothing is closed here.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    const std::optional<FileIdentity> identity = identityOf(handle);
    BY_HANDLE_FILE_INFORMATION info;
    // Asked a second time because identityOf() hands back only the identity, not the size and
    // times.
    if (!identity || !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    const qint64 written = (qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    return FileState{*identity, (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow, written, written};
}

std::optional<FileIdentity> regularFileIdentity(StandardStream stream)
{
    // The standard handle belongs to the process and is not closed here.
    return identityOf(GetStdHandle(stream == StandardStream::input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

FileLock lockExclusiveNow(NativeHandle file)
{
    OVERLAPPED whole = {};
    // Without FAIL_IMMEDIATELY the call would wait for the other holder; with it, a held lock
    // comes back as ERROR_LOCK_VIOLATION. The range starts at offset 0 and has the greatest
    // length, so it also covers what is written later.
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
        return FileLock::locked;
    return GetLastError() == ERROR_LOCK_VIOLATION ? FileLock::heldElsewhere : FileLock::failed;
}

namespace {

// No copy is made: the pointer is good only while the string lives unchanged. The temporaries
// passed below last until the system call has returned.
const wchar_t *native(const QString &nativePath)
{
    return reinterpret_cast<const wchar_t *>(nativePath.utf16());
}

} // namespace

bool makeOneFolder(const QString &path)
{
    if (CreateDirectoryW(native(QDir::toNativeSeparators(path)), nullptr))
        return true;
    const DWORD error = GetLastError();
    // The runtime's errno is set by hand, since CreateDirectoryW() reports only through
    // GetLastError().
    errno = error == ERROR_ALREADY_EXISTS ? EEXIST : error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return false;
}

// Without MOVEFILE_REPLACE_EXISTING a name already there fails the move.
QString renameWithoutReplacing(const QString &from, const QString &to)
{
    // No flag for copying either, so a move of a file to another volume fails instead of becoming
    // a copy.
    if (MoveFileExW(native(QDir::toNativeSeparators(from)), native(QDir::toNativeSeparators(to)), 0))
        return QString();
    return lastSystemError();
}

int runtimeDescriptor(NativeHandle handle)
{
    // Binary, so that the runtime writes line feeds as they are and byte counts match the file.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor < 0)
        CloseHandle(handle);
    return descriptor;
}

NativeHandle handleOf(int descriptor)
{
    return reinterpret_cast<NativeHandle>(_get_osfhandle(descriptor));
}

std::FILE *openForReading(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    return _wfopen(reinterpret_cast<const wchar_t *>(native.utf16()), L"rb");
}

QString writeAll(int descriptor, const char *data, qint64 size, qint64 &written)
{
    for (qint64 left = size; left > 0;) {
        // _write() takes an unsigned count but returns an int, so one call is offered at most
        // INT_MAX bytes; a larger block goes in several rounds. For 3000000000 bytes the first
        // round offers 2147483647 and, if all are taken, the second 852516353.
        const int taken = _write(descriptor, data + (size - left), unsigned(qMin<qint64>(left, INT_MAX)));
        if (taken < 0)
            return writeErrorText(errno);
        // The runtime reports a full disk as a write of nothing.
        if (taken == 0)
            return QString::fromLocal8Bit(std::strerror(ENOSPC));
        left -= taken;
        // Counted round by round, so that after a failure the caller still knows how much went.
        written += taken;
    }
    return QString();
}

// FlushFileBuffers, through the runtime's descriptor.
QString syncToDisk(int descriptor)
{
    return _commit(descriptor) == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

namespace {

// Maps the errors of opening a file to errno's terms; whatever has no case of its own becomes EIO.
int errnoFor(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

} // namespace

// Opens first and looks afterwards: the attributes are asked of the open handle, not of the name,
// so they belong to the very file that is handed back, even if the name is changed meanwhile.
NativeHandle openWithoutFollowing(const QString &path, NoFollowOpening how)
{
    const QString native = QDir::toNativeSeparators(path);
    const bool create = how == NoFollowOpening::createNew;
    // CREATE_NEW fails if the name is taken. OPEN_REPARSE_POINT opens a link itself, which the
    // attribute test below needs in order to see it.
    UniqueFd file(CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), create ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              create ? CREATE_NEW : OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.isValid()) {
        errno = errnoFor(GetLastError());
        return invalidNativeHandle();
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) {
        // Read before the return, where the owner closes the handle.
        errno = errnoFor(GetLastError());
        return invalidNativeHandle();
    }
    // Refuses whatever is a reparse point, symbolic links and junctions among them.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        errno = ELOOP;
        return invalidNativeHandle();
    }
    // Given up by its owner here, so that only this path leaves the handle open; closing it is now
    // up to the caller.
    return file.release();
}

} // namespace velkora
