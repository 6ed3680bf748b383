#include "jobFile.h"

#include "jobNames.h"
#include "support/fileLock.h"
#include "support/noFollowOpen.h"

#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

const int largestNumber = 999999999;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool anyExists(const QDir &folder, const QStringList &names)
{
    for (const QString &name : names) {
        const QFileInfo info(folder.filePath(name));
        if (info.exists() || info.isSymLink())
            return true;
    }
    return false;
}

} // namespace

bool isStillNamed(int descriptor, const QString &path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(descriptor, &opened) == 0 && ::lstat(encoded(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool renameWithoutReplacing(const QString &from, const QString &to, QString &why)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system without an atomic rename that keeps its target still links atomically.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return true;
        }
    }
    why = systemError(errno);
    return false;
}

std::unique_ptr<JobFile> JobFile::claim(const QDir &folder, int &nextNumber, QString &why)
{
    for (; nextNumber <= largestNumber; ++nextNumber) {
        const int number = nextNumber;
        if (anyExists(folder, namesOf(number).mid(1)))
            continue;
        const QString path = folder.filePath(receivingName(number));
        const QByteArray name = encoded(path);
        // Exclusive and without following a link: a file placed under the name is left alone.
        const int descriptor = openWithoutFollowing(path, NoFollowOpening::createNew);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            why = QStringLiteral("cannot make %1: %2").arg(path, systemError(errno));
            return nullptr;
        }
        // A server starting on the folder may have taken the file for one left behind,
        // between its making and the lock; then it is that server's.
        if (lockExclusiveNow(descriptor) == FileLock::heldElsewhere || !isStillNamed(descriptor, path)) {
            ::close(descriptor);
            continue;
        }
        // Another server may have finished a job of this number since the look above.
        if (anyExists(folder, namesOf(number).mid(1))) {
            ::unlink(name.constData());
            ::close(descriptor);
            continue;
        }
        ++nextNumber;
        return std::unique_ptr<JobFile>(new JobFile(folder, number, descriptor));
    }
    why = QStringLiteral("no job number is free in %1").arg(folder.path());
    return nullptr;
}

JobFile::JobFile(const QDir &folder, int number, int descriptor)
    : folder(folder)
    , jobNumber(number)
    , descriptor(descriptor)
    , name(receivingName(number))
{
    file.open(descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
}

JobFile::~JobFile()
{
    file.close();
    if (descriptor >= 0)
        ::close(descriptor);
}

QString JobFile::path() const
{
    return folder.filePath(name);
}

bool JobFile::write(const char *data, qint64 size)
{
    return file.write(data, size) == size;
}

bool JobFile::flush()
{
    return file.flush();
}

bool JobFile::rename(const QString &newName, QString &why)
{
    file.close();
    if (!renameWithoutReplacing(path(), folder.filePath(newName), why))
        return false;
    name = newName;
    // The lock goes only now that the file has left its temporary name.
    ::close(descriptor);
    descriptor = -1;
    return true;
}

} // namespace velkora
