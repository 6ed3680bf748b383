#include "options.h"

#include "deviceIo.h"
#include "progress.h"
#include "paperLimit.h"
#include "messageWords.h"
#include "pluginLoader.h"

#include <cmath>

namespace velkora {

namespace {

struct DeliveryOptionSet
{
    QCommandLineOption to{QStringLiteral("to"),
                          QStringLiteral("Where the job goes: a file (written whole or not at all), - for standard "
                                         "output, %1, tcp://HOST[:PORT] (port 9100 unless given), or printer:NAME, "
                                         "the system's print queue (velkora-print --list-printers).")
                              .arg(deviceExamples()),
                          QStringLiteral("DEST"), QStringLiteral("-")};
    QCommandLineOption retries{QStringLiteral("retries"),
                               QStringLiteral("Further attempts to connect to a network printer; never once the job "
                                              "has started (default: 2)."),
                               QStringLiteral("N"), QStringLiteral("2")};
    QCommandLineOption connectTimeout{QStringLiteral("connect-timeout"),
                                      QStringLiteral("Seconds to wait for a network printer to answer (default: 5)."),
                                      QStringLiteral("SECONDS"), QStringLiteral("5")};
    QCommandLineOption writeTimeout{
        QStringLiteral("write-timeout"),
        QStringLiteral("Seconds a printer may take no data before the job fails (default: 30)."),
        QStringLiteral("SECONDS"), QStringLiteral("30")};
    QCommandLineOption closeTimeout{
        QStringLiteral("close-timeout"),
        QStringLiteral("Seconds a network printer has, after the job's last byte, to close the connection; one "
                       "that keeps it open longer counts as done (default: 3)."),
        QStringLiteral("SECONDS"), QStringLiteral("3")};
    QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")},
                             QStringLiteral("No progress line, even on a terminal.")};
    QCommandLineOption maxLength{
        QLatin1String(maxLengthSetting),
        QStringLiteral("The most paper a job may take, in metres; a longer one is refused (default: %1).")
            .arg(defaultMaxLength),
        QStringLiteral("METRES"), QString::number(defaultMaxLength)};
};

const DeliveryOptionSet &deliveryOptionSet()
{
    static const DeliveryOptionSet set;
    return set;
}

// The name an option's failure gives: its long one.
QString nameOf(const QCommandLineOption &option)
{
    return option.names().constLast();
}

Outcome<int> integerValue(const QString &name, const QString &value, int lowest, int highest)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!isNumber || number < lowest || number > highest)
        return badValue(name, value, QStringLiteral("give a whole number from %1 to %2").arg(lowest).arg(highest));
    return number;
}

// A number above 0 and up to highest, given in unit.
Outcome<double> positiveNumberValue(const QString &name, const QString &value, int highest, const QString &unit)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || !(number > 0) || number > highest)
        return badValue(name, value, QStringLiteral("give a number of %1 above 0, up to %2").arg(unit).arg(highest));
    return number;
}

Outcome<int> millisecondsValue(const QString &name, const QString &value)
{
    return positiveNumberValue(name, value, 86400, QStringLiteral("seconds"))
        .andThen([](double seconds) -> Outcome<int> { return qMax(1, int(std::lround(seconds * 1000))); });
}

Outcome<double> metresValue(const QString &name, const QString &value)
{
    return positiveNumberValue(name, value, longestMaxLength, QStringLiteral("metres"));
}

} // namespace

OptionReader::OptionReader(const QCommandLineParser &commandLine) : parser(commandLine)
{
}

QString OptionReader::value(const QCommandLineOption &option) const
{
    return parser.value(option);
}

bool OptionReader::isSet(const QCommandLineOption &option) const
{
    return parser.isSet(option);
}

void OptionReader::integer(int &field, const QCommandLineOption &option, int lowest, int highest)
{
    read(field, [&] { return integerValue(nameOf(option), parser.value(option), lowest, highest); });
}

void OptionReader::milliseconds(int &field, const QCommandLineOption &option)
{
    read(field, [&] { return millisecondsValue(nameOf(option), parser.value(option)); });
}

void OptionReader::metres(double &field, const QCommandLineOption &option)
{
    read(field, [&] { return metresValue(nameOf(option), parser.value(option)); });
}

const QCommandLineOption &pluginOption()
{
    static const QCommandLineOption option{
        QStringLiteral("plugin"),
        QStringLiteral("The velkora-9 plug-in to load (default: %1).").arg(PluginLoader::defaultPath()),
        QStringLiteral("PATH"), PluginLoader::defaultPath()};
    return option;
}

void addPluginOption(QCommandLineParser &parser)
{
    parser.addOption(pluginOption());
}

QString pluginPath(const QCommandLineParser &parser)
{
    return parser.value(pluginOption());
}

void addPrintOptions(QCommandLineParser &parser)
{
    addPluginOption(parser);
    addDeliveryOptions(parser);
}

void readPrintOptions(OptionReader &reader, PrintOptions &options)
{
    readDeliveryOptions(reader, options);
    options.pluginPath = reader.value(pluginOption());
}

Outcome<PrintOptions> printOptions(const QCommandLineParser &parser)
{
    OptionReader reader(parser);
    PrintOptions options;
    readPrintOptions(reader, options);
    return reader.outcome(options);
}

void addDeliveryOptions(QCommandLineParser &parser)
{
    const DeliveryOptionSet &set = deliveryOptionSet();
    parser.addOptions({set.to, set.retries, set.connectTimeout, set.writeTimeout, set.closeTimeout, set.quiet,
                       set.maxLength});
}

void readDeliveryOptions(OptionReader &reader, PrintOptions &options)
{
    const DeliveryOptionSet &set = deliveryOptionSet();
    DeliveryOptions &delivery = options.delivery;
    reader.read(delivery.destination, [&] { return parseDestination(reader.value(set.to)); });
    reader.integer(delivery.retries, set.retries, 0, 100);
    reader.milliseconds(delivery.connectTimeoutMs, set.connectTimeout);
    reader.milliseconds(delivery.writeTimeoutMs, set.writeTimeout);
    reader.milliseconds(delivery.closeTimeoutMs, set.closeTimeout);
    delivery.showProgress = Progress::wanted(reader.isSet(set.quiet));
    reader.metres(options.maxPaperMetres, set.maxLength);
}

Outcome<int> integerOption(const QCommandLineParser &parser, const QString &name, int lowest, int highest)
{
    return integerValue(name, parser.value(name), lowest, highest);
}

Outcome<int> millisecondsOption(const QCommandLineParser &parser, const QString &name)
{
    return millisecondsValue(name, parser.value(name));
}

Failure badValue(const QString &name, const QString &value, const QString &why)
{
    return Failure(ExitStatus::Usage, QStringLiteral("--%1 %2: %3").arg(name, escapedControls(value), why));
}

QStringList commandArguments(const QCommandLineParser &parser)
{
    return parser.positionalArguments().mid(1);
}

} // namespace velkora
