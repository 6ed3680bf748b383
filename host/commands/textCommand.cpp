#include "commands.h"

#include "delivery/inputAsDestination.h"
#include "printThroughPlugin.h"
#include "support/standardStreams.h"
#include "textCommandOptions.h"
#include "textInput.h"

namespace velkora {

namespace {

struct TextOptions
{
    QStringList files;
    TextReading reading;
    PrintOptions print;
};

Outcome<TextOptions> textOptions(const QCommandLineParser &parser)
{
    TextOptions options;
    options.files = commandArguments(parser);
    const Outcome<TextReading> reading = textReading(parser);
    if (reading.failed())
        return reading.failure();
    options.reading = reading.value();
    const Outcome<PrintOptions> print = printOptions(parser);
    if (print.failed())
        return print.failure();
    options.print = print.value();
    return options;
}

Outcome<Done> printText(const TextOptions &options)
{
    const Outcome<Done> notItsInput = refuseInputAsDestination(
        options.files.isEmpty() ? QStringList(standardStreamName) : options.files, options.print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;
    return printThroughPlugin(options.print, [&options](PluginLoader &plugin, QVector<QByteArray> &sendList) -> Outcome<Done> {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();

        const Outcome<QStringList> lines = readTextLines(options.files, options.reading.encoding, options.reading.maxLineBytes);
        if (lines.failed())
            return lines.failure();

        printTextData.value()(lines.value(), sendList);
        return done;
    });
}

} // namespace

void describeTextCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Text files, printed one after another; - or none for standard input."),
                                 QStringLiteral("[FILE...]"));
    addTextOptions(parser);
    addPrintOptions(parser);
}

Outcome<Done> runTextCommand(const QCommandLineParser &parser)
{
    return textOptions(parser).andThen(printText);
}

} // namespace velkora
