#include "commands.h"

#include "delivery/inputAsDestination.h"
#include "printThroughPlugin.h"
#include "support/standardStreams.h"
#include "textInput.h"

namespace velkora {

namespace {

const int defaultMaxLineBytes = 1 << 20;

struct TextOptions
{
    QStringList files;
    QByteArray encoding;
    int maxLineBytes = defaultMaxLineBytes;
    PrintOptions print;
};

Outcome<TextOptions> textOptions(const QCommandLineParser &parser)
{
    TextOptions options;
    options.files = commandArguments(parser);
    options.encoding = parser.value(QStringLiteral("encoding")).toLatin1();
    const Outcome<int> maxLineBytes = integerOption(parser, QStringLiteral("max-line-bytes"), 1, 1 << 28);
    if (maxLineBytes.failed())
        return maxLineBytes.failure();
    options.maxLineBytes = maxLineBytes.value();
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

        const Outcome<QStringList> lines = readTextLines(options.files, options.encoding, options.maxLineBytes);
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
    parser.addOption({QStringLiteral("encoding"), QStringLiteral("The encoding of the input (default: UTF-8)."),
                      QStringLiteral("NAME"), QStringLiteral("UTF-8")});
    parser.addOption({QStringLiteral("max-line-bytes"),
                      QStringLiteral("The longest input line, in bytes; a longer one is refused (default: %1).")
                          .arg(defaultMaxLineBytes),
                      QStringLiteral("BYTES"), QString::number(defaultMaxLineBytes)});
    addPrintOptions(parser);
}

Outcome<Done> runTextCommand(const QCommandLineParser &parser)
{
    return textOptions(parser).andThen(printText);
}

} // namespace velkora
