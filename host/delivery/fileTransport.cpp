#include "fileTransport.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace velkora {

FileTransport::FileTransport(const QString &path) : file(path)
{
}

Failure FileTransport::failure(const QString &reason) const
{
    return Failure(ExitStatus::Delivery, QStringLiteral("cannot write %1: %2").arg(file.fileName(), reason));
}

Outcome<Done> FileTransport::open()
{
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    return done;
}

// Written to the descriptor directly: the toolkit's file layer loses the reason
// for a failed write (a full disk, a file-size limit) on the way up.
Outcome<Done> FileTransport::write(const ChunkRun &run)
{
    const char *data = run.bytes.constData();
    qint64 left = run.bytes.size();
    while (left > 0) {
        const ssize_t taken = ::write(file.handle(), data, size_t(left));
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0)
            return failure(QString::fromLocal8Bit(std::strerror(errno)));
        data += taken;
        left -= taken;
        written += taken;
    }
    return done;
}

Outcome<Done> FileTransport::finish()
{
    // The toolkit's commit syncs but lets a failed sync pass, and a disk may find itself
    // full only then: a job that is not on the disk is not put in place.
    if (::fsync(file.handle()) != 0)
        return failure(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return failure(file.errorString());
    synced = written;
    return done;
}

} // namespace velkora
