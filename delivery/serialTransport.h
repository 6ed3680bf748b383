#ifndef VELKORA_DELIVERY_SERIALTRANSPORT_H
#define VELKORA_DELIVERY_SERIALTRANSPORT_H

// A printer on a serial line, at the speed and flow control it is set to.

#include "transport.h"

#include <QtSerialPort/QSerialPort>

namespace velkora {

struct SerialSettings
{
    QString port;
    qint32 baudRate = 9600;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
};

class SerialTransport : public Transport
{
public:
    SerialTransport(const SerialSettings &settings, int writeTimeoutMs);

    Outcome<Done> open() override;
    Outcome<Done> write(const ChunkRun &run) override;
    Outcome<Done> finish() override;
    // What has left the system's output queue for the line.
    qint64 deliveredBytes() const override;
    QString deliveredMeaning() const override { return QStringLiteral("sent down the line"); }

private:
    Failure failure(const QString &what) const;
    Outcome<Done> drain();

    SerialSettings settings;
    int writeTimeoutMs;
    QSerialPort port;
    qint64 written = 0;
};

} // namespace velkora

#endif
