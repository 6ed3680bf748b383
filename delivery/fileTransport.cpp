#include "fileTransport.h"

#include "fileSystem.h"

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
    const QString reason = writeAll(file.handle(), run.bytes.constData(), run.bytes.size(), written);
    if (!reason.isEmpty())
        return failure(reason);
    return done;
}

Outcome<Done> FileTransport::finish()
{
    // The toolkit's commit syncs but lets a failed sync pass, and a disk may find itself
    // full only then: a job that is not on the disk is not put in place.
    const QString reason = syncToDisk(file.handle());
    if (!reason.isEmpty())
        return failure(reason);
    if (!file.commit())
        return failure(file.errorString());
    synced = written;
    return done;
}

} // namespace velkora
