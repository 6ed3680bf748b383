#ifndef VELKORA_HOST_COMMANDLINE_H
#define VELKORA_HOST_COMMANDLINE_H

// The options that several commands share, and reading numbers from options.

#include "destination.h"
#include "failure.h"

#include <QtCore/QCommandLineParser>

namespace velkora {

// A command of velkora-print: what it takes on the command line, and what it does
// with it.
struct Subcommand
{
    const char *name;
    const char *summary;
    void (*describe)(QCommandLineParser &parser);
    Failure (*run)(const QCommandLineParser &parser);
};

void addPluginOption(QCommandLineParser &parser);
QString pluginPath(const QCommandLineParser &parser);

// --to, --retries, --connect-timeout, --write-timeout and --quiet.
void addDeliveryOptions(QCommandLineParser &parser);
Outcome<DeliveryOptions> deliveryOptions(const QCommandLineParser &parser);
bool showProgress(const QCommandLineParser &parser);

// --max-length METRES: the most paper a job may take, in dots.
void addPaperLimitOption(QCommandLineParser &parser);
Outcome<qint64> paperLimitDots(const QCommandLineParser &parser);

Outcome<int> integerOption(const QCommandLineParser &parser, const QString &name, int lowest, int highest);
// An option given in seconds, above 0 and up to a day, as milliseconds.
Outcome<int> millisecondsOption(const QCommandLineParser &parser, const QString &name);
// The usage failure for an option's value: --name value: why.
Failure badValue(const QString &name, const QString &value, const QString &why);

// The command's own arguments: the positional ones after its name.
QStringList commandArguments(const QCommandLineParser &parser);

} // namespace velkora

#endif
