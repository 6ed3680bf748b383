#include "fileTransport.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace velkora {

namespace {

const int blockSize = 64 * 1024;

} // namespace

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
    pending.reserve(2 * blockSize);
    return done;
}

// Written to the descriptor directly: the toolkit's file layer loses the reason
// for a failed write (a full disk, a file-size limit) on the way up.
Outcome<Done> FileTransport::writePending()
{
    const char *data = pending.constData();
    qint64 left = pending.size();
    while (left > 0) {
        const ssize_t written = ::write(file.handle(), data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return failure(QString::fromLocal8Bit(std::strerror(errno)));
        data += written;
        left -= written;
    }
    pending.resize(0);
    return done;
}

Outcome<Done> FileTransport::write(const QByteArray &chunk)
{
    pending += chunk;
    if (pending.size() < blockSize)
        return done;
    return writePending();
}

Outcome<Done> FileTransport::finish()
{
    const Outcome<Done> written = writePending();
    if (written.failed())
        return written;
    if (!file.commit())
        return failure(file.errorString());
    return done;
}

} // namespace velkora
