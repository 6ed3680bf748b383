/*
 * Carries out the file seam with POSIX calls, where a native handle and a runtime descriptor are
 * the same number. Calls that fail leave their reason in errno, which is either turned into a
 * sentence at once or left for the caller to read. Identity and state both come from stat data and
 * are given only for regular files.
 */
#include "fileSystem.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

// Not tried again on EINTR: on Linux the descriptor is gone whatever close() says.
void UniqueFd::closeNativeHandle(NativeHandle handle)
{
    ::close(handle);
}

// To be called straight after the failure: any call in between may overwrite errno.
QString lastSystemError()
{
    return systemErrorText(errno);
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

// Takes the call's result along with its data, so that stat() and fstat() share one test; info is
// read only if the call succeeded.
std::optional<FileIdentity> identityOf(int result, const struct stat &info)
{
    if (result != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace

std::optional<FileIdentity> regularFileIdentity(const QString &path)
{
    struct stat info;
    return identityOf(::stat(QFile::encodeName(path).constData(), &info), info);
}

std::optional<FileState> regularFileState(int descriptor)
{
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Whole nanoseconds, so that two writes within one second can still differ.
    const auto nanoseconds = [](const timespec &time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; };
    return FileState{FileIdentity{quint64(info.st_dev), quint64(info.st_ino)}, qint64(info.st_size),
                     nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

std::optional<FileIdentity> regularFileIdentity(StandardStream stream)
{
    struct stat info;
    return identityOf(::fstat(stream == StandardStream::input ? STDIN_FILENO : STDOUT_FILENO, &info), info);
}

FileLock lockExclusiveNow(NativeHandle file)
{
    // LOCK_NB makes a held lock come back at once as EWOULDBLOCK.
    if (::flock(file, LOCK_EX | LOCK_NB) == 0)
        return FileLock::locked;
    return errno == EWOULDBLOCK ? FileLock::heldElsewhere : FileLock::failed;
}

bool makeOneFolder(const QString &path)
{
    // The process's umask takes its bits off 0777.
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0;
}

QString renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return QString();
    // A file system without an atomic rename that keeps its target still links atomically.
    if (errno == EINVAL || errno == ENOSYS) {
        // Used only where the flag is not supported; any other failure, such as EEXIST, goes
        // straight to the caller.
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return QString();
        }
    }
    return lastSystemError();
}

int runtimeDescriptor(NativeHandle handle)
{
    return handle;
}

NativeHandle handleOf(int descriptor)
{
    return descriptor;
}

std::FILE *openForReading(const QString &path)
{
    return std::fopen(QFile::encodeName(path).constData(), "rb");
}

QString writeAll(int descriptor, const char *data, qint64 size, qint64 &written)
{
    // write() may take less than it is offered, so the rest is offered again: of 10 bytes with 4
    // taken, left is 6 and the next call starts at data + 4. A size of 0 writes nothing and
    // succeeds.
    for (qint64 left = size; left > 0;) {
        const ssize_t taken = ::write(descriptor, data + (size - left), size_t(left));
        // A signal came before any byte was written, so nothing is counted and the same bytes are
        // offered again.
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0)
            return writeErrorText(errno);
        left -= taken;
        // Added to what the caller passed in, not set, and kept up to date so that it holds after
        // a failure too.
        written += taken;
    }
    return QString();
}

QString syncToDisk(int descriptor)
{
    return ::fsync(descriptor) == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

NativeHandle openWithoutFollowing(const QString &path, NoFollowOpening how)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail with EEXIST if the name is taken, even by a link.
    if (how == NoFollowOpening::createNew)
        return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Without O_NONBLOCK, opening a pipe that has no writer would wait for one.
    return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

} // namespace velkora
