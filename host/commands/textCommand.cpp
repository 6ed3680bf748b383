#include "commands.h"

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
    TextOptions options;
    options.text.files = commandArguments(parser);
    options.text.encoding = parser.value(QStringLiteral("encoding")).toLatin1();
    const Outcome<int> maxLineBytes = integerOption(parser, QStringLiteral("max-line-bytes"), 1, 1 << 28);
    if (maxLineBytes.failed())
        return maxLineBytes.failure();
    options.text.maxLineBytes = maxLineBytes.value();
    const Outcome<PrintOptions> print = printOptions(parser);
    if (print.failed())
        return print.failure();
    options.print = print.value();
    return options;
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
    parser.addOption({QStringLiteral("encoding"), QStringLiteral("The encoding of the input (default: UTF-8)."),
                      QStringLiteral("NAME"), QStringLiteral("UTF-8")});
    parser.addOption({QStringLiteral("max-line-bytes"),
                      QStringLiteral("The longest input line, in bytes; a longer one is refused (default: %1).")
                          .arg(TextInputOptions().maxLineBytes),
                      QStringLiteral("BYTES"), QString::number(TextInputOptions().maxLineBytes)});
    addPrintOptions(parser);
}

Outcome<Done> runTextCommand(const QCommandLineParser &parser)
{
    return textOptions(parser).andThen(printText);
}

} // namespace velkora
