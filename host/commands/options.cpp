#include "options.h"

#include "delivery/progress.h"
#include "support/pluginLoader.h"

#include <cmath>

namespace velkora {

void addPluginOption(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("plugin"),
                      QStringLiteral("The velkora-9 plug-in to load (default: %1).").arg(PluginLoader::defaultPath()),
                      QStringLiteral("PATH"), PluginLoader::defaultPath()});
}

QString pluginPath(const QCommandLineParser &parser)
{
    return parser.value(QStringLiteral("plugin"));
}

void addPrintOptions(QCommandLineParser &parser)
{
    addPluginOption(parser);
    addDeliveryOptions(parser);
}

Outcome<PrintOptions> printOptions(const QCommandLineParser &parser)
{
    return deliveryOptions(parser).andThen([&parser](PrintOptions options) -> Outcome<PrintOptions> {
        options.pluginPath = pluginPath(parser);
        return options;
    });
}

void addDeliveryOptions(QCommandLineParser &parser)
{
    parser.addOption(
        {QStringLiteral("to"),
         QStringLiteral("Where the job goes: a file (written whole or not at all), - for standard "
                        "output, a device such as /dev/usb/lp0, serial:/dev/ttyUSB0?baud=9600&flow="
                        "rtscts|xonxoff|none, tcp://HOST[:PORT] (port 9100 unless given), or printer:NAME, "
                        "the system's print queue (velkora-print --list-printers)."),
         QStringLiteral("DEST"), QStringLiteral("-")});
    parser.addOption({QStringLiteral("retries"),
                      QStringLiteral("Further attempts to connect to a network printer; never once the job has "
                                     "started (default: 2)."),
                      QStringLiteral("N"), QStringLiteral("2")});
    parser.addOption({QStringLiteral("connect-timeout"),
                      QStringLiteral("Seconds to wait for a network printer to answer (default: 5)."),
                      QStringLiteral("SECONDS"), QStringLiteral("5")});
    parser.addOption({QStringLiteral("write-timeout"),
                      QStringLiteral("Seconds a printer may take no data before the job fails (default: 30)."),
                      QStringLiteral("SECONDS"), QStringLiteral("30")});
    parser.addOption({QStringLiteral("close-timeout"),
                      QStringLiteral("Seconds a network printer has, after the job's last byte, to close the "
                                     "connection; one that keeps it open longer counts as done (default: 3)."),
                      QStringLiteral("SECONDS"), QStringLiteral("3")});
    parser.addOption({{QStringLiteral("q"), QStringLiteral("quiet")},
                      QStringLiteral("No progress line, even on a terminal.")});
    parser.addOption(
        {QStringLiteral("max-length"),
         QStringLiteral("The most paper a job may take, in metres; a longer one is refused (default: 10)."),
         QStringLiteral("METRES"), QStringLiteral("10")});
}

Outcome<PrintOptions> deliveryOptions(const QCommandLineParser &parser)
{
    PrintOptions options;
    DeliveryOptions &delivery = options.delivery;
    const Outcome<Destination> destination = parseDestination(parser.value(QStringLiteral("to")));
    if (destination.failed())
        return destination.failure();
    delivery.destination = destination.value();
    const Outcome<int> retries = integerOption(parser, QStringLiteral("retries"), 0, 100);
    if (retries.failed())
        return retries.failure();
    delivery.retries = retries.value();
    const Outcome<int> connectTimeout = millisecondsOption(parser, QStringLiteral("connect-timeout"));
    if (connectTimeout.failed())
        return connectTimeout.failure();
    delivery.connectTimeoutMs = connectTimeout.value();
    const Outcome<int> writeTimeout = millisecondsOption(parser, QStringLiteral("write-timeout"));
    if (writeTimeout.failed())
        return writeTimeout.failure();
    delivery.writeTimeoutMs = writeTimeout.value();
    const Outcome<int> closeTimeout = millisecondsOption(parser, QStringLiteral("close-timeout"));
    if (closeTimeout.failed())
        return closeTimeout.failure();
    delivery.closeTimeoutMs = closeTimeout.value();
    delivery.showProgress = Progress::wanted(parser.isSet(QStringLiteral("quiet")));
    const Outcome<double> maxLength = metresOption(parser, QStringLiteral("max-length"));
    if (maxLength.failed())
        return maxLength.failure();
    options.maxPaperMetres = maxLength.value();
    return options;
}

Outcome<int> integerOption(const QCommandLineParser &parser, const QString &name, int lowest, int highest)
{
    bool isNumber = false;
    const QString value = parser.value(name);
    const int number = value.toInt(&isNumber);
    if (!isNumber || number < lowest || number > highest)
        return badValue(name, value, QStringLiteral("give a whole number from %1 to %2").arg(lowest).arg(highest));
    return number;
}

Failure badValue(const QString &name, const QString &value, const QString &why)
{
    return Failure(ExitStatus::Usage, QStringLiteral("--%1 %2: %3").arg(name, value, why));
}

namespace {

// A number above 0 and up to highest, given in unit.
Outcome<double> positiveNumberOption(const QCommandLineParser &parser, const QString &name, int highest,
                                     const QString &unit)
{
    bool isNumber = false;
    const QString value = parser.value(name);
    const double number = value.toDouble(&isNumber);
    if (!isNumber || !(number > 0) || number > highest)
        return badValue(name, value, QStringLiteral("give a number of %1 above 0, up to %2").arg(unit).arg(highest));
    return number;
}

} // namespace

Outcome<int> millisecondsOption(const QCommandLineParser &parser, const QString &name)
{
    return positiveNumberOption(parser, name, 86400, QStringLiteral("seconds"))
        .andThen([](double seconds) -> Outcome<int> { return qMax(1, int(std::lround(seconds * 1000))); });
}

Outcome<double> metresOption(const QCommandLineParser &parser, const QString &name)
{
    return positiveNumberOption(parser, name, 100000, QStringLiteral("metres"));
}

QStringList commandArguments(const QCommandLineParser &parser)
{
    return parser.positionalArguments().mid(1);
}

} // namespace velkora
