#ifndef VELKORA_DELIVERY_DEVICETRANSPORT_H
#define VELKORA_DELIVERY_DEVICETRANSPORT_H

// A printer device such as /dev/usb/lp0, a named pipe, or standard output: each chunk
// written straight through, in order, and never waited on past the write timeout.

#include "fileSystem.h"
#include "transport.h"

#include <QtCore/QString>

namespace velkora {

class DeviceTransport : public Transport
{
public:
    DeviceTransport(const QString &path, int writeTimeoutMs);

    Outcome<Done> open() override;
    Outcome<Done> write(const ChunkRun &run) override;
    Outcome<Done> finish() override;
    // What a device or a pipe holds cannot be told from what its reader has.
    qint64 deliveredBytes() const override { return written; }
    QString deliveredMeaning() const override { return QStringLiteral("handed to the system"); }

private:
    QString path;
    QString name;
    int writeTimeoutMs;
    // Standard output is written to, never owned.
    NativeHandle descriptor = invalidNativeHandle();
    UniqueFd opened;
    qint64 written = 0;
};

} // namespace velkora

#endif
