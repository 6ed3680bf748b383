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
    if (device.write(chunk) != chunk.size())
        return failure();
    return Failure();
}

Failure DeviceTransport::finish()
{
    device.close();
    return Failure();
}

} // namespace velkora
