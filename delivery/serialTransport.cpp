#include "serialTransport.h"

#include "deviceIo.h"
#include "processControl.h"

namespace velkora {

namespace {

const qint64 readBufferBytes = 4096;

} // namespace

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
    // Opened for reading too, as Windows's serial drivers (and Wine's) want a port to be;
    // what the printer sends back is held to a small buffer, never read into memory whole.
    port.setReadBufferSize(readBufferBytes);
    if (!port.open(QIODevice::ReadWrite)) {
        if (port.error() == QSerialPort::DeviceNotFoundError && namesPort(settings.port))
            return Failure(ExitStatus::Delivery, QStringLiteral("cannot open the serial port %1: there is no port %2 "
                                                                "on this computer")
                                                     .arg(settings.port, settings.port.toUpper()));
        return failure(QStringLiteral("cannot open the serial port"));
    }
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

// A chunk at a time: a run takes a minute to go down a slow line, and a stop is
// taken between its chunks.
Outcome<Done> SerialTransport::write(const ChunkRun &run)
{
    int start = 0;
    for (const int end : run.ends) {
        if (start > 0 && stopRequest::signalNumber() != 0)
            return stopRequest::stopped();
        const qint64 taken = port.write(run.bytes.constData() + start, end - start);
        if (taken > 0)
            written += taken;
        if (taken != end - start)
            return failure(QStringLiteral("cannot write to"));
        const Outcome<Done> drained = drain();
        if (drained.failed())
            return drained;
        start = end;
    }
    return done;
}

qint64 SerialTransport::deliveredBytes() const
{
    const qint64 queued = port.isOpen() ? bytesQueuedForLine(qintptr(port.handle())) : 0;
    return written - port.bytesToWrite() - queued;
}

Outcome<Done> SerialTransport::finish()
{
    const Outcome<Done> drained = drain();
    port.close();
    return drained;
}

} // namespace velkora
