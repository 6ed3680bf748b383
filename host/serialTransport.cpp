#include "serialTransport.h"

namespace velkora {

SerialTransport::SerialTransport(const SerialSettings &serialSettings, int writeTimeout)
    : settings(serialSettings)
    , writeTimeoutMs(writeTimeout)
{
    port.setPortName(settings.port);
}

Failure SerialTransport::failure(const QString &what) const
{
    return Failure(ExitStatus::transport, QStringLiteral("%1 %2: %3").arg(what, settings.port, port.errorString()));
}

Failure SerialTransport::open()
{
    if (!port.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("cannot open the serial port"));
    if (!port.setBaudRate(settings.baudRate) || !port.setDataBits(QSerialPort::Data8)
        || !port.setParity(QSerialPort::NoParity) || !port.setStopBits(QSerialPort::OneStop)
        || !port.setFlowControl(settings.flowControl))
        return failure(QStringLiteral("cannot set up the serial port"));
    return Failure();
}

// A printer holding the line with RTS/CTS or XOFF longer than the write timeout
// counts as gone.
Failure SerialTransport::drain()
{
    while (port.bytesToWrite() > 0) {
        if (!port.waitForBytesWritten(writeTimeoutMs)) {
            if (port.error() == QSerialPort::TimeoutError)
                return Failure(ExitStatus::transport,
                               QStringLiteral("the printer on %1 took no data for %2 ms").arg(settings.port).arg(writeTimeoutMs));
            return failure(QStringLiteral("cannot write to"));
        }
    }
    return Failure();
}

Failure SerialTransport::write(const QByteArray &chunk)
{
    if (port.write(chunk) != chunk.size())
        return failure(QStringLiteral("cannot write to"));
    return drain();
}

Failure SerialTransport::finish()
{
    const Failure drained = drain();
    port.close();
    return drained;
}

} // namespace velkora
