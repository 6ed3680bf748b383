#include "deviceTransport.h"

#include "deviceIo.h"
#include "standardStreams.h"
#include "messageWords.h"

#include <algorithm>

namespace velkora {

DeviceTransport::DeviceTransport(const QString &devicePath, int writeTimeout)
    : path(devicePath)
    , name(devicePath == standardStreamName ? QStringLiteral("standard output") : devicePath)
    , writeTimeoutMs(writeTimeout)
{
}

Outcome<Done> DeviceTransport::open()
{
    // Standard output keeps the mode the shell gave it: it may be shared with other
    // programs, which a non-blocking mode would break.
    if (path == standardStreamName) {
        descriptor = standardOutputHandle();
        return done;
    }
    Outcome<UniqueFd> device = openDeviceWithin(path, name, writeTimeoutMs);
    if (device.failed())
        return device.failure();
    opened = std::move(device).take();
    descriptor = opened.get();
    return done;
}

namespace {

// What a device takes is there: a chunk cut short says how much of it went.
QString partOfChunk(const ChunkRun &run, qint64 written)
{
    const auto end = std::upper_bound(run.ends.cbegin(), run.ends.cend(), written);
    if (end == run.ends.cend())
        return QString();
    const qint64 start = end == run.ends.cbegin() ? 0 : *(end - 1);
    if (written == start)
        return QString();
    return QStringLiteral(" after %1 of the chunk's %2")
        .arg(written - start)
        .arg(counted(*end - start, "byte", "bytes"));
}

} // namespace

Outcome<Done> DeviceTransport::write(const ChunkRun &run)
{
    const DescriptorWrite outcome = writeWithin(descriptor, run, writeTimeoutMs);
    written += outcome.written;
    if (outcome.result == DescriptorWrite::done)
        return done;
    const QString partly = partOfChunk(run, outcome.written);
    return unfinishedWrite(outcome,
                           QStringLiteral("%1 took no data for %2 ms%3").arg(name).arg(writeTimeoutMs).arg(partly),
                           QStringLiteral("cannot write to %1: %2%3").arg(name, outcome.reason(), partly));
}

Outcome<Done> DeviceTransport::finish()
{
    opened.reset();
    descriptor = invalidNativeHandle();
    return done;
}

} // namespace velkora
