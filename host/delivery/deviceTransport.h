#ifndef VELKORA_HOST_DELIVERY_DEVICETRANSPORT_H
#define VELKORA_HOST_DELIVERY_DEVICETRANSPORT_H

// A printer device such as /dev/usb/lp0, or standard output: each chunk written
// straight through, in order.

#include "transport.h"

#include <QtCore/QFile>

namespace velkora {

class DeviceTransport : public Transport
{
public:
    explicit DeviceTransport(const QString &path);

    Outcome<Done> open() override;
    Outcome<Done> write(const QByteArray &chunk) override;
    Outcome<Done> finish() override;

private:
    Failure failure() const;

    QString name;
    QFile device;
};

} // namespace velkora

#endif
