#include "destination.h"

#include "deviceIo.h"
#include "deviceTransport.h"
#include "fileTransport.h"
#include "printQueueTransport.h"
#include "standardStreams.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <iterator>

namespace velkora {

namespace {

const QString serialScheme = QStringLiteral("serial:");
const QString tcpScheme = QStringLiteral("tcp://");
const QString printQueueScheme = QStringLiteral("printer:");

Failure badDestination(const QString &destination, const QString &why)
{
    return Failure(ExitStatus::Usage, QStringLiteral("bad destination %1: %2").arg(destination, why));
}

struct FlowName
{
    const char *name;
    QSerialPort::FlowControl flowControl;
};

const FlowName flowNames[] = {
    {"none", QSerialPort::NoFlowControl},
    {"rtscts", QSerialPort::HardwareControl},
    {"xonxoff", QSerialPort::SoftwareControl},
};

Outcome<Destination> serialDestination(const QString &destination)
{
    const QString rest = destination.mid(serialScheme.size());
    Destination parsed;
    parsed.kind = Destination::Serial;
    SerialSettings &settings = parsed.serial;
    settings.port = rest.section(QLatin1Char('?'), 0, 0);
    if (settings.port.isEmpty())
        return badDestination(destination, QStringLiteral("no serial port named"));
    const Outcome<Done> isPort = checkSerialPort(settings.port);
    if (isPort.failed())
        return isPort.failure();

    const QUrlQuery query(rest.section(QLatin1Char('?'), 1));
    for (const QPair<QString, QString> &item : query.queryItems(QUrl::FullyDecoded)) {
        if (item.first == QLatin1String("baud")) {
            bool isNumber = false;
            settings.baudRate = item.second.toInt(&isNumber);
            if (!isNumber || settings.baudRate <= 0)
                return badDestination(destination, QStringLiteral("baud must be a positive number"));
        } else if (item.first == QLatin1String("flow")) {
            const auto flow = std::find_if(std::begin(flowNames), std::end(flowNames),
                                           [&](const FlowName &f) { return item.second == QLatin1String(f.name); });
            if (flow == std::end(flowNames))
                return badDestination(destination, QStringLiteral("flow must be rtscts, xonxoff or none"));
            settings.flowControl = flow->flowControl;
        } else {
            return badDestination(destination, QStringLiteral("unknown setting %1").arg(item.first));
        }
    }
    return parsed;
}

Outcome<Destination> tcpDestination(const QString &destination)
{
    QString authority = destination.mid(tcpScheme.size());
    if (authority.endsWith(QLatin1Char('/')))
        authority.chop(1);
    const QString bracketed = bracketedTcpDestination(authority);
    if (!bracketed.isEmpty())
        return badDestination(
            destination,
            QStringLiteral("an IPv6 address goes in brackets: %1, or tcp://[ADDRESS]:PORT").arg(bracketed));
    const QUrl url(destination, QUrl::StrictMode);
    Destination parsed;
    parsed.kind = Destination::Tcp;
    parsed.tcp.host = url.host();
    if (!url.isValid() || parsed.tcp.host.isEmpty() || !(url.path().isEmpty() || url.path() == QLatin1String("/"))
        || url.hasQuery() || !url.userInfo().isEmpty())
        return badDestination(destination, QStringLiteral("write it as tcp://HOST or tcp://HOST:PORT"));
    if (url.port() == 0)
        return badDestination(destination, QStringLiteral("the port must be from 1 to 65535"));
    parsed.tcp.port = quint16(url.port(parsed.tcp.port));
    return parsed;
}

// Which names a queue may have is the print system's to say, and it says so when the
// job is sent; a name with a control character in it is no name.
Outcome<Destination> printQueueDestination(const QString &destination)
{
    Destination parsed;
    parsed.kind = Destination::PrintQueue;
    parsed.queue = destination.mid(printQueueScheme.size());
    if (parsed.queue.isEmpty())
        return badDestination(destination, QStringLiteral("no print queue named; velkora-print --list-printers "
                                                          "lists them"));
    if (std::any_of(parsed.queue.cbegin(), parsed.queue.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return badDestination(destination, QStringLiteral("a queue's name holds no control characters"));
    return parsed;
}

} // namespace

Outcome<Destination> parseDestination(const QString &destination)
{
    if (destination.startsWith(printQueueScheme))
        return printQueueDestination(destination);
    if (destination.startsWith(tcpScheme))
        return tcpDestination(destination);
    if (destination.startsWith(serialScheme))
        return serialDestination(destination);
    if (destination.isEmpty())
        return badDestination(destination, QStringLiteral("empty"));

    // An existing file that is not a regular one is a device, a pipe or a socket:
    // written to in place, never replaced.
    const QFileInfo info(destination);
    Destination parsed;
    parsed.path = destination;
    const bool isDevice = destination == standardStreamName || namesDeviceByForm(destination)
                          || (info.exists() && !info.isFile() && !info.isDir());
    parsed.kind = isDevice ? Destination::Device : Destination::File;
    if (isDevice || info.exists())
        return parsed;
    const QString meant = meantTcpDestination(destination);
    if (!meant.isEmpty())
        return badDestination(destination, QStringLiteral("it names a network printer; write %1 (or ./%2 for a file)")
                                               .arg(meant, destination));
    const Outcome<Done> notADevice = refuseMissingDevice(destination);
    if (notADevice.failed())
        return notADevice.failure();
    if (!QFileInfo(info.absolutePath()).isDir())
        return Failure(ExitStatus::Delivery, QStringLiteral("cannot write %1: there is no folder %2")
                                                 .arg(destination, QDir::toNativeSeparators(info.absolutePath())));
    return parsed;
}

Outcome<std::unique_ptr<Transport>> transportFor(const DeliveryOptions &options)
{
    const Destination &destination = options.destination;
    switch (destination.kind) {
    case Destination::Tcp: {
        TcpSettings tcp = destination.tcp;
        tcp.connectTimeoutMs = options.connectTimeoutMs;
        tcp.writeTimeoutMs = options.writeTimeoutMs;
        tcp.closeTimeoutMs = options.closeTimeoutMs;
        tcp.retries = options.retries;
        return std::unique_ptr<Transport>(std::make_unique<TcpTransport>(tcp));
    }
    case Destination::Serial:
        return std::unique_ptr<Transport>(std::make_unique<SerialTransport>(destination.serial,
                                                                            options.writeTimeoutMs));
    case Destination::PrintQueue:
        return std::unique_ptr<Transport>(std::make_unique<PrintQueueTransport>(destination.queue,
                                                                                options.connectTimeoutMs,
                                                                                options.writeTimeoutMs));
    case Destination::Device:
        return std::unique_ptr<Transport>(std::make_unique<DeviceTransport>(destination.path, options.writeTimeoutMs));
    case Destination::File:
        break;
    }
    return std::unique_ptr<Transport>(std::make_unique<FileTransport>(destination.path));
}

} // namespace velkora
