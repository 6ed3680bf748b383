#ifndef VELKORA_HOST_COMMANDS_OPTIONS_H
#define VELKORA_HOST_COMMANDS_OPTIONS_H

// The options that several commands share, each declared once: a command adds it to its
// parser and reads it through the same object. And the reader that turns options into
// the fields of a command's plain options value.

#include "destination.h"
#include "jobLimits.h"
#include "outcome.h"
#include "textReading.h"

#include <QtCore/QCommandLineOption>
#include <QtCore/QCommandLineParser>

#include <optional>

namespace velkora {

// What a command that prints through the plug-in needs besides its input.
struct PrintOptions
{
    QString pluginPath;
    DeliveryOptions delivery;
    // A job that takes more paper than this is refused.
    double maxPaperMetres = defaultMaxLength;
};

// Reads options into fields, one field a call, and keeps the first failure: the calls
// after it read nothing, and the outcome is that failure.
class OptionReader
{
public:
    explicit OptionReader(const QCommandLineParser &parser);

    QString value(const QCommandLineOption &option) const;
    bool isSet(const QCommandLineOption &option) const;

    void integer(int &field, const QCommandLineOption &option, int lowest, int highest);
    // Given in seconds, above 0 and up to a day; kept in milliseconds.
    void milliseconds(int &field, const QCommandLineOption &option);
    // Given in metres, above 0 and up to 100 km.
    void metres(double &field, const QCommandLineOption &option);
    // A value a check of the command's own gives.
    template <typename T, typename Read>
    void read(T &field, Read readValue)
    {
        if (first)
            return;
        Outcome<T> outcome = readValue();
        if (outcome.failed())
            first = outcome.failure();
        else
            field = std::move(outcome.value());
    }

    // The fields read, or the first failure.
    template <typename T>
    Outcome<T> outcome(T options) const
    {
        if (first)
            return *first;
        return options;
    }

private:
    const QCommandLineParser &parser;
    std::optional<Failure> first;
};

// --plugin, for main's own options too.
const QCommandLineOption &pluginOption();
void addPluginOption(QCommandLineParser &parser);
QString pluginPath(const QCommandLineParser &parser);

// --plugin, and the delivery options.
void addPrintOptions(QCommandLineParser &parser);
void readPrintOptions(OptionReader &reader, PrintOptions &options);
Outcome<PrintOptions> printOptions(const QCommandLineParser &parser);

// --to, --retries, --connect-timeout, --write-timeout, --close-timeout, --quiet and --max-length, for a
// job that comes from files, not the plug-in: its pluginPath stays empty.
void addDeliveryOptions(QCommandLineParser &parser);
void readDeliveryOptions(OptionReader &reader, PrintOptions &options);

// The options that read text files into lines, for every command that prints text
// (textCommandOptions.cpp): --encoding, --max-line-bytes, --strict, --replace, --tab and
// --raw.
void addTextOptions(QCommandLineParser &parser);
void readTextReading(OptionReader &reader, TextReading &reading);

Outcome<int> integerOption(const QCommandLineParser &parser, const QString &name, int lowest, int highest);
// An option given in seconds, above 0 and up to a day, as milliseconds.
Outcome<int> millisecondsOption(const QCommandLineParser &parser, const QString &name);
// The usage failure for an option's value: --name value: why.
Failure badValue(const QString &name, const QString &value, const QString &why);

// The command's own arguments: the positional ones after its name.
QStringList commandArguments(const QCommandLineParser &parser);

} // namespace velkora

#endif
