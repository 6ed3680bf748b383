#include "deviceTransport.h"

#include <cstdio>

namespace velkora {

const QString DeviceTransport::standardOutput = QStringLiteral("-");

DeviceTransport::DeviceTransport(const QString &path)
    : name(path == standardOutput ? QStringLiteral("standard output") : path)
    , device(path)
{
}

Failure DeviceTransport::failure() const
{
    return Failure(ExitStatus::transport, QStringLiteral("cannot write to %1: %2").arg(name, device.errorString()));
}

Failure DeviceTransport::open()
{
    // Unbuffered: a chunk that write() accepted has reached the device.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    const bool opened = device.fileName() == standardOutput ? device.open(fileno(stdout), mode) : device.open(mode);
    if (!opened)
        return failure();
    return Failure();
}

Failure DeviceTransport::write(const QByteArray &chunk)
{
    // A device that stops part way through a chunk reports the cause only on the
    // next write, so the rest is offered again until it fails outright.
    qint64 written = 0;
    while (written < chunk.size()) {
        const qint64 taken = device.write(chunk.constData() + written, chunk.size() - written);
        if (taken <= 0)
            return written == 0 ? failure()
                                : Failure(ExitStatus::transport, QStringLiteral("%1 after %2 of the chunk's %3 bytes")
                                                                     .arg(failure().message())
                                                                     .arg(written)
                                                                     .arg(chunk.size()));
        written += taken;
    }
    return Failure();
}

Failure DeviceTransport::finish()
{
    device.close();
    return Failure();
}

} // namespace velkora
