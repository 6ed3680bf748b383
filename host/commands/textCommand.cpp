#include "commands.h"

#include "options.h"
#include "textJob.h"

namespace velkora {

namespace {

struct TextOptions
{
    TextInputOptions text;
    PrintOptions print;
};

Outcome<TextOptions> textOptions(const QCommandLineParser &parser)
{
    OptionReader reader(parser);
    TextOptions options;
    options.text.files = commandArguments(parser);
    readTextReading(reader, options.text.reading);
    readPrintOptions(reader, options.print);
    return reader.outcome(options);
}

Outcome<Done> printText(const TextOptions &options)
{
    return printTextFiles(options.text, options.print);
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
