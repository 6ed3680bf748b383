#include "fileTransport.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace velkora {

namespace {

const int blockSize = 64 * 1024;

} // namespace

FileTransport::FileTransport(const QString &path)
    : file(path)
{
}

Failure FileTransport::failure(const QString &reason) const
{
    return Failure(ExitStatus::transport, QStringLiteral("cannot write %1: %2").arg(file.fileName(), reason));
}

Failure FileTransport::open()
{
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    pending.reserve(2 * blockSize);
    return Failure();
}

// Written to the descriptor directly: the toolkit's file layer loses the reason
// for a failed write (a full disk, a file-size limit) on the way up.
Failure FileTransport::writePending()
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
    return Failure();
}

Failure FileTransport::write(const QByteArray &chunk)
{
    pending += chunk;
    return pending.size() >= blockSize ? writePending() : Failure();
}

Failure FileTransport::finish()
{
    if (const Failure failed = writePending())
        return failed;
    if (!file.commit())
        return failure(file.errorString());
    return Failure();
}

} // namespace velkora
