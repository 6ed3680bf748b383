#include "fileTransport.h"

namespace velkora {

FileTransport::FileTransport(const QString &path)
    : file(path)
{
}

Failure FileTransport::failure() const
{
    return Failure(ExitStatus::transport, QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

Failure FileTransport::open()
{
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    return Failure();
}

Failure FileTransport::write(const QByteArray &chunk)
{
    if (file.write(chunk) != chunk.size())
        return failure();
    return Failure();
}

Failure FileTransport::finish()
{
    if (!file.commit())
        return failure();
    return Failure();
}

} // namespace velkora
