#include "serialTransport.h"

#include <sys/ioctl.h>
#include <termios.h>

namespace velkora {

SerialTransport::SerialTransport(const SerialSettings &serialSettings, int writeTimeout)
    : settings(serialSettings)
    , writeTimeoutMs(writeTimeout)
{
    port.setPortName(settings.port);
}

Failure SerialTransport::failure(const QString &what) const
{
    return Failure(ExitStatus::Delivery, QStringLiteral("%1 %2: %3").arg(what, settings.port, port.errorString()));
}

Outcome<Done> SerialTransport::open()
{
    if (!port.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("cannot open the serial port"));
    if (!port.setBaudRate(settings.baudRate) || !port.setDataBits(QSerialPort::Data8)
        || !port.setParity(QSerialPort::NoParity) || !port.setStopBits(QSerialPort::OneStop)
        || !port.setFlowControl(settings.flowControl))
        return failure(QStringLiteral("cannot set up the serial port"));
    return done;
}

// A printer holding the line with RTS/CTS or XOFF longer than the write timeout
// counts as gone.
Outcome<Done> SerialTransport::drain()
{
    while (port.bytesToWrite() > 0) {
        if (!port.waitForBytesWritten(writeTimeoutMs)) {
            if (port.error() == QSerialPort::TimeoutError)
                return Failure(
                    ExitStatus::Delivery,
                    QStringLiteral("the printer on %1 took no data for %2 ms").arg(settings.port).arg(writeTimeoutMs));
            return failure(QStringLiteral("cannot write to"));
        }
    }
    return done;
}

Outcome<Done> SerialTransport::write(const QByteArray &chunk)
{
    const qint64 taken = port.write(chunk);
    if (taken > 0)
        written += taken;
    if (taken != chunk.size())
        return failure(QStringLiteral("cannot write to"));
    return drain();
}

qint64 SerialTransport::deliveredBytes() const
{
    int queued = 0;
    if (!port.isOpen() || ::ioctl(int(port.handle()), TIOCOUTQ, &queued) != 0)
        queued = 0;
    return written - port.bytesToWrite() - queued;
}

Outcome<Done> SerialTransport::finish()
{
    const Outcome<Done> drained = drain();
    port.close();
    return drained;
}

} // namespace velkora
