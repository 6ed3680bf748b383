#include "serveCommand.h"

#include "descriptorBudget.h"
#include "serveFolder.h"
#include "serveLog.h"
#include "stopSignals.h"
#include "virtualPrinter.h"

#include <QtCore/QCoreApplication>

namespace velkora {

namespace {

const qint64 defaultMaxBytes = 64 * 1024 * 1024;
// A job is read back whole to be drawn.
const qint64 largestMaxBytes = 1024 * 1024 * 1024;
const int defaultMaxConnections = 64;
const int largestMaxConnections = 100000;

struct ListenAddress
{
    QHostAddress host;
    quint16 port = 0;
};

// HOST:PORT, [IPv6]:PORT, or PORT alone for loopback.
Outcome<ListenAddress> listenAddress(const QString &value)
{
    const Failure bad = badValue(QStringLiteral("listen"), value,
                                 QStringLiteral("give HOST:PORT with an IP address for HOST, such as 127.0.0.1:9100"));
    const int colon = value.lastIndexOf(QLatin1Char(':'));
    QString host = colon < 0 ? QStringLiteral("127.0.0.1") : value.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host == QLatin1String("localhost"))
        host = QStringLiteral("127.0.0.1");
    bool isNumber = false;
    const uint port = value.mid(colon + 1).toUInt(&isNumber);
    ListenAddress address;
    if (!isNumber || port > 65535 || !address.host.setAddress(host))
        return bad;
    address.port = quint16(port);
    return address;
}

Outcome<qint64> maxBytesOption(const QCommandLineParser &parser)
{
    bool isNumber = false;
    const QString value = parser.value(QStringLiteral("max-bytes"));
    const qint64 bytes = value.toLongLong(&isNumber);
    if (!isNumber || bytes < 1 || bytes > largestMaxBytes)
        return badValue(QStringLiteral("max-bytes"), value,
                        QStringLiteral("give a number of bytes from 1 to %1").arg(largestMaxBytes));
    return bytes;
}

} // namespace

void describeServeCommand(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("listen"),
                      QStringLiteral("The address and port to take jobs on (default: 127.0.0.1:9100, this machine "
                                     "only; 0.0.0.0:9100 opens it to the network). Port 0 picks a free one."),
                      QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:9100")});
    parser.addOption({QStringLiteral("dir"),
                      QStringLiteral("The folder for the jobs: NNNNNN.bin and NNNNNN.png, or NNNNNN.partial.bin "
                                     "for a job cut off. Made if missing."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("max-bytes"),
                      QStringLiteral("The largest job; a larger one is cut off there (default: %1).").arg(defaultMaxBytes),
                      QStringLiteral("BYTES"), QString::number(defaultMaxBytes)});
    parser.addOption({QStringLiteral("idle-timeout"),
                      QStringLiteral("Seconds a job may send nothing before it is cut off (default: 30)."),
                      QStringLiteral("SECONDS"), QStringLiteral("30")});
    parser.addOption({QStringLiteral("max-connections"),
                      QStringLiteral("Connections taken at once; further clients wait their turn (default: %1).")
                          .arg(defaultMaxConnections),
                      QStringLiteral("N"), QString::number(defaultMaxConnections)});
}

Failure runServeCommand(const QCommandLineParser &parser)
{
    if (!commandArguments(parser).isEmpty())
        return Failure(ExitStatus::usage, QStringLiteral("serve takes no arguments besides its options"));
    if (!parser.isSet(QStringLiteral("dir")))
        return Failure(ExitStatus::usage, QStringLiteral("serve needs --dir, the folder for the jobs"));
    const Outcome<ListenAddress> address = listenAddress(parser.value(QStringLiteral("listen")));
    if (address.failed())
        return address.failure();
    const Outcome<qint64> maxBytes = maxBytesOption(parser);
    if (maxBytes.failed())
        return maxBytes.failure();
    const Outcome<int> idleTimeout = millisecondsOption(parser, QStringLiteral("idle-timeout"));
    if (idleTimeout.failed())
        return idleTimeout.failure();
    const Outcome<int> maxConnections = integerOption(parser, QStringLiteral("max-connections"), 1, largestMaxConnections);
    if (maxConnections.failed())
        return maxConnections.failure();

    VirtualPrinterOptions options;
    options.folder = parser.value(QStringLiteral("dir"));
    options.maxBytes = maxBytes.value();
    options.idleTimeoutMs = idleTimeout.value();
    if (const Failure failure = prepareServeFolder(options.folder, serveLogLine))
        return failure;

    const Outcome<int> cap = connectionsWithinDescriptorLimit(maxConnections.value(), serveLogLine);
    if (cap.failed())
        return cap.failure();
    options.maxConnections = cap.value();

    VirtualPrinter printer(options, serveLogLine);
    if (const Failure failure = printer.listen(address.value().host, address.value().port))
        return failure;

    // The first signal lets the jobs under way finish; a second one cuts them off.
    int signalsSeen = 0;
    StopSignals stopSignals;
    if (const Failure failure = stopSignals.install([&]() {
            if (++signalsSeen == 1)
                printer.stop([]() { QCoreApplication::exit(0); });
            else
                printer.cutOff();
        }))
        return Failure(ExitStatus::serving, failure.message());

    serveLogLine(QStringLiteral("listening on %1; jobs go to %2").arg(printer.address(), options.folder));
    QCoreApplication::exec();
    serveLogLine(QStringLiteral("stopped"));
    return Failure();
}

} // namespace velkora
