#include "deviceTransport.h"

#include "support/standardStreams.h"

namespace velkora {

DeviceTransport::DeviceTransport(const QString &path)
    : name(path == standardStreamName ? QStringLiteral("standard output") : path)
    , device(path)
{
}

Failure DeviceTransport::failure() const
{
    return Failure(ExitStatus::Delivery, QStringLiteral("cannot write to %1: %2").arg(name, device.errorString()));
}

Outcome<Done> DeviceTransport::open()
{
    // Unbuffered: a chunk that write() accepted has reached the device.
    const bool opened = device.fileName() == standardStreamName ? openStandardOutput(device)
                                                                : device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!opened)
        return failure();
    return done;
}

Outcome<Done> DeviceTransport::write(const QByteArray &chunk)
{
    // A device that stops part way through a chunk reports the cause only on the
    // next write, so the rest is offered again until it fails outright.
    qint64 written = 0;
    while (written < chunk.size()) {
        const qint64 taken = device.write(chunk.constData() + written, chunk.size() - written);
        if (taken <= 0)
            return written == 0 ? failure()
                                : Failure(ExitStatus::Delivery, QStringLiteral("%1 after %2 of the chunk's %3 bytes")
                                                                     .arg(failure().message())
                                                                     .arg(written)
                                                                     .arg(chunk.size()));
        written += taken;
    }
    return done;
}

Outcome<Done> DeviceTransport::finish()
{
    device.close();
    return done;
}

} // namespace velkora
