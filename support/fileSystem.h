#ifndef VELKORA_SUPPORT_FILESYSTEM_H
#define VELKORA_SUPPORT_FILESYSTEM_H

// The platform's seam for files: what the system's calls take for an open file and its
// one owner, the system's reason for a failed call, which regular file a name leads to,
// a lock on a whole file, names in a folder others may write to, a file opened as a C
// stream, bytes written to a descriptor and synced, and a file opened without
// following a link. One implementation for POSIX (fileSystem_posix.cpp), one for
// Windows (fileSystem_windows.cpp); the build takes the one for its system.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace velkora {

// What the system's calls take for an open file, a device or a pipe: a descriptor on
// POSIX, a HANDLE on Windows. The one place above the platform's own files that tells
// the two apart, so that the headers of the seams read the same on both.
#ifdef _WIN32
using NativeHandle = void *;
// INVALID_HANDLE_VALUE, which is what CreateFile gives for a failure.
inline NativeHandle invalidNativeHandle()
{
    return reinterpret_cast<NativeHandle>(-1);
}
#else
using NativeHandle = int;
constexpr NativeHandle invalidNativeHandle()
{
    return -1;
}
#endif

// A descriptor (a HANDLE on Windows) with one owner, closed when its owner goes: no
// path that leaves early leaks it, and none closes it twice.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(NativeHandle handle) : fd(handle) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd &&other) noexcept : fd(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    NativeHandle get() const { return fd; }
    bool isValid() const { return fd != invalidNativeHandle(); }
    // Gives the handle up without closing it.
    NativeHandle release() { return std::exchange(fd, invalidNativeHandle()); }
    // Closes the one held, then holds handle.
    void reset(NativeHandle handle = invalidNativeHandle())
    {
        if (isValid())
            closeNativeHandle(fd);
        fd = handle;
    }

private:
    // close(), or CloseHandle(): in fileSystem_posix.cpp or fileSystem_windows.cpp.
    static void closeNativeHandle(NativeHandle handle);

    NativeHandle fd = invalidNativeHandle();
};

// The system's reason for the call that just failed, as a sentence: errno on POSIX,
// GetLastError() on Windows.
QString lastSystemError();
// The reason for one error number of the system's.
QString systemErrorText(int error);

// Which regular file a name leads to, the same however it is named: a hard link, a
// symbolic link, ./r.txt for r.txt. The device and inode on POSIX; the volume's serial
// number and the file's index on Windows.
struct FileIdentity
{
    quint64 volume = 0;
    quint64 file = 0;

    bool operator==(const FileIdentity &other) const { return volume == other.volume && file == other.file; }
};

// None for what is not there or is no regular file.
std::optional<FileIdentity> regularFileIdentity(const QString &path);

// An open regular file as it is now: which file, how long, when last written. Two
// readings of an input that differ in any of them did not read the same bytes.
struct FileState
{
    FileIdentity identity;
    qint64 size = 0;
    // In the system's own units, compared only with another reading.
    qint64 written = 0;
    qint64 changed = 0;

    bool operator==(const FileState &other) const
    {
        return identity == other.identity && size == other.size && written == other.written && changed == other.changed;
    }
};

// descriptor as QFile::handle() gives it (the C runtime's on Windows); none for what is
// no regular file.
std::optional<FileState> regularFileState(int descriptor);

// Standard input or output, when the shell made it a regular file.
enum class StandardStream { input, output };
std::optional<FileIdentity> regularFileIdentity(StandardStream stream);

// A lock on a whole open file, held until the file closes, by which serve tells a file
// a live server is writing from one a killed server left: flock() on POSIX,
// LockFileEx() on Windows (where the lock also keeps other openers from the file's
// bytes, which no reader of a file being written wants anyway).
enum class FileLock { locked, heldElsewhere, failed };

// Never waits.
FileLock lockExclusiveNow(NativeHandle file);

// Names in a folder others may write to: a folder made, a file renamed without ever
// replacing one, and the C runtime's descriptor for an open handle (the handle itself
// on POSIX), which the toolkit's files and the file-writing seam take.
// One folder, its parent there already; false with errno set, EEXIST for a name taken.
bool makeOneFolder(const QString &path);
// The system's reason, or an empty string.
QString renameWithoutReplacing(const QString &from, const QString &to);
// Takes the handle over: closing the descriptor closes it. -1, the handle closed, on a
// failure.
int runtimeDescriptor(NativeHandle handle);
// The handle under a runtime descriptor, which still owns it.
NativeHandle handleOf(int descriptor);

// A file opened by its name as a C stream, for libraries that read through one (libpng).
// The name goes to the system whole: on Windows through the wide-character call, since
// its 8-bit form in the ANSI code page loses what the code page has no character for.
// Binary, for reading; nullptr with errno telling why.
std::FILE *openForReading(const QString &path);

// Bytes written to an open file's descriptor (the C runtime's on Windows, as the
// toolkit's handle() gives it) and the file synced to the disk, each with the system's
// reason for a failure: the toolkit's file layer loses it (a full disk, a file-size
// limit) on the way up.
// The C library's reason for a failed write, where a pipe whose reader is gone says so
// ("Broken pipe" alone tells a person little).
inline QString writeErrorText(int error)
{
    if (error == EPIPE)
        return QStringLiteral("the reader closed it (broken pipe)");
    return QString::fromLocal8Bit(std::strerror(error));
}

// All of size bytes, counting in written what went; the reason, or an empty string.
QString writeAll(int descriptor, const char *data, qint64 size, qint64 &written);
// The file's bytes on the disk; the reason, or an empty string.
QString syncToDisk(int descriptor);

// A file in a folder others may write to, opened without following a link put in its
// place: O_NOFOLLOW on POSIX; on Windows the link itself is opened
// (FILE_FLAG_OPEN_REPARSE_POINT) and refused.
enum class NoFollowOpening {
    // An existing file, to read, without waiting on a pipe or a device.
    readExisting,
    // A file made here and now, to write; one of the name already there is not touched.
    createNew
};

// The handle, or invalidNativeHandle() with errno telling why in POSIX's terms on both
// systems: ENOENT for nothing there, EEXIST for a name taken, ELOOP for a link.
NativeHandle openWithoutFollowing(const QString &path, NoFollowOpening how);

} // namespace velkora

#endif
