/*
 * Makes folders and renames files through the system's calls, and passes descriptors through
 * unchanged, since here a handle is one already.
 */
#include "fileNaming.h"

#include "systemError.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

bool makeOneFolder(const QString &path)
{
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
        // link() fails with EEXIST when the target is there, so this way replaces nothing either.
        // For a moment the file has both names.
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return QString();
        }
    }
    // errno is from link() if that was tried, otherwise from renameat2().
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

} // namespace velkora
