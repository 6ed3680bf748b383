#include "deviceSending.h"

#include "appLimits.h"

#include "destination.h"

#include <pappl/pappl.h>

#include <QtCore/QFileInfo>

#include <cstring>

namespace velkora {

namespace {

// The port and its settings a serial: URI names, written as velkora-print --to takes it.
Outcome<SerialSettings> serialSettingsOf(const char *uri)
{
    const Outcome<Destination> destination = parseDestination(QString::fromUtf8(uri));
    if (destination.failed())
        return destination.failure();
    if (destination.value().kind != Destination::Serial)
        return Failure(ExitStatus::Usage, QStringLiteral("%1 is not a serial port").arg(QString::fromUtf8(uri)));
    return destination.value().serial;
}

bool openSerial(pappl_device_t *device, const char *uri, const char *)
{
    const Outcome<SerialSettings> settings = serialSettingsOf(uri);
    if (settings.failed()) {
        papplDeviceError(device, "%s", settings.failure().message().toUtf8().constData());
        return false;
    }
    auto *transport = new SerialTransport(settings.value(), appLimits().writeTimeoutMs);
    const Outcome<Done> opened = transport->open();
    if (opened.failed()) {
        papplDeviceError(device, "%s", opened.failure().message().toUtf8().constData());
        delete transport;
        return false;
    }
    papplDeviceSetData(device, transport);
    return true;
}

void closeSerial(pappl_device_t *device)
{
    auto *transport = static_cast<SerialTransport *>(papplDeviceGetData(device));
    const Outcome<Done> finished = transport->finish();
    if (finished.failed())
        papplDeviceError(device, "%s", finished.failure().message().toUtf8().constData());
    delete transport;
    papplDeviceSetData(device, nullptr);
}

ssize_t writeSerial(pappl_device_t *device, const void *buffer, size_t bytes)
{
    auto *transport = static_cast<SerialTransport *>(papplDeviceGetData(device));
    // PAPPL hands over its own buffer, whose ends need not be a chunk's; a canceled job
    // stops at a chunk in the driver, so the buffer goes whole as one run.
    ChunkRun run;
    run.bytes = QByteArray::fromRawData(static_cast<const char *>(buffer), int(bytes));
    run.ends.append(run.bytes.size());
    const Outcome<Done> written = transport->write(run);
    if (written.failed()) {
        papplDeviceError(device, "%s", written.failure().message().toUtf8().constData());
        return -1;
    }
    return ssize_t(bytes);
}

// The printer sends nothing back.
ssize_t readSerial(pappl_device_t *, void *, size_t)
{
    return 0;
}

pappl_preason_t serialStatus(pappl_device_t *)
{
    return PAPPL_PREASON_NONE;
}

} // namespace

QString serialUriProblem(const char *uri)
{
    if (!uri || std::strncmp(uri, "serial:", 7) != 0)
        return QString();
    const Outcome<SerialSettings> settings = serialSettingsOf(uri);
    if (settings.failed())
        return settings.failure().message();
    const QString port = settings.value().port;
    if (!QFileInfo(port).exists())
        return QStringLiteral("there is no serial port %1").arg(port);
    return QString();
}

void addSerialScheme()
{
    // PAPPL adds its own schemes (file, socket, usb) only while it has none: asking
    // about one first keeps them beside this one.
    papplDeviceIsSupported("socket://127.0.0.1");
    papplDeviceAddScheme("serial", PAPPL_DEVTYPE_CUSTOM_LOCAL, nullptr, openSerial, closeSerial, readSerial,
                         writeSerial, serialStatus, nullptr);
}

} // namespace velkora
