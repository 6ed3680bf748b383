/*
 * Opens a path in one system call that fails when its last component is a symbolic link.
 */
#include "noFollowOpen.h"

#include <QtCore/QFile>

#include <fcntl.h>

namespace velkora {

NativeHandle openWithoutFollowing(const QString &path, NoFollowOpening how)
{
    const QByteArray name = QFile::encodeName(path);
    if (how == NoFollowOpening::createNew)
        return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Without O_NONBLOCK, opening a FIFO here would wait until some process opened it for writing.
    return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

} // namespace velkora
