#ifndef VELKORA_HOST_COMMANDS_OPTIONS_H
#define VELKORA_HOST_COMMANDS_OPTIONS_H

// The options that several commands share, and reading numbers from options.

#include "delivery/destination.h"
#include "support/outcome.h"

#include <QtCore/QCommandLineParser>

namespace velkora {

// What a command that prints through the plug-in needs besides its input.
struct PrintOptions
{
    QString pluginPath;
    DeliveryOptions delivery;
    // A job that takes more paper than this is refused.
    double maxPaperMetres = 10;
};

void addPluginOption(QCommandLineParser &parser);
QString pluginPath(const QCommandLineParser &parser);

// --plugin, and the delivery options.
void addPrintOptions(QCommandLineParser &parser);
Outcome<PrintOptions> printOptions(const QCommandLineParser &parser);

// --to, --retries, --connect-timeout, --write-timeout, --close-timeout, --quiet and --max-length, for a
// job that comes from files, not the plug-in: its pluginPath stays empty.
void addDeliveryOptions(QCommandLineParser &parser);
Outcome<PrintOptions> deliveryOptions(const QCommandLineParser &parser);

Outcome<int> integerOption(const QCommandLineParser &parser, const QString &name, int lowest, int highest);
// An option given in seconds, above 0 and up to a day, as milliseconds.
Outcome<int> millisecondsOption(const QCommandLineParser &parser, const QString &name);
// An option given in metres, above 0 and up to 100 km.
Outcome<double> metresOption(const QCommandLineParser &parser, const QString &name);
// The usage failure for an option's value: --name value: why.
Failure badValue(const QString &name, const QString &value, const QString &why);

// The command's own arguments: the positional ones after its name.
QStringList commandArguments(const QCommandLineParser &parser);

} // namespace velkora

#endif
