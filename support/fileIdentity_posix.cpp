/*
 * Asks stat() or fstat() about a name, a descriptor or a standard stream, and answers only for
 * regular files. Names are followed through symbolic links, so a link and its target give the same
 * identity.
 */
#include "fileIdentity.h"

#include <QtCore/QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

std::optional<FileIdentity> identityOf(int result, const struct stat &info)
{
    // The result is tested first: after a failed call info holds nothing to read.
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
    // One number for both parts of the time: 2 s and 5 ns give 2000000005.
    const auto nanoseconds = [](const timespec &time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; };
    return FileState{FileIdentity{quint64(info.st_dev), quint64(info.st_ino)}, qint64(info.st_size),
                     nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

std::optional<FileIdentity> regularFileIdentity(StandardStream stream)
{
    struct stat info;
    return identityOf(::fstat(stream == StandardStream::input ? STDIN_FILENO : STDOUT_FILENO, &info), info);
}

} // namespace velkora
