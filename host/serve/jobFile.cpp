#include "jobFile.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

bool isStillNamed(int descriptor, const QString &path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(descriptor, &opened) == 0 && ::lstat(encoded(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

Outcome<Done> renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return done;
    // A file system without an atomic rename that keeps its target still links atomically.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return done;
        }
    }
    return Failure(ExitStatus::Output, systemError(errno));
}

JobFile::JobFile(const QDir &folder, int number, const QString &name, int descriptor)
    : folder(folder)
    , jobNumber(number)
    , descriptor(descriptor)
    , name(name)
{
}

JobFile::~JobFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

QString JobFile::path() const
{
    return folder.filePath(name);
}

Outcome<Done> JobFile::write(const char *data, qint64 size)
{
    for (qint64 taken = 0; taken < size;) {
        const ssize_t count = ::write(descriptor, data + taken, size_t(size - taken));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return Failure(ExitStatus::Output,
                           QStringLiteral("cannot write %1: %2").arg(path(), systemError(count < 0 ? errno : ENOSPC)));
        taken += count;
        bytesWritten += count;
    }
    return done;
}

Outcome<Done> JobFile::rename(const QString &newName)
{
    const Outcome<Done> renamed = renameWithoutReplacing(path(), folder.filePath(newName));
    if (renamed.failed())
        return renamed;
    name = newName;
    // The lock goes only now that the file has left its temporary name.
    ::close(descriptor);
    descriptor = -1;
    return done;
}

} // namespace velkora
