#include "commands.h"

#include "printThroughPlugin.h"
#include "textInput.h"

namespace velkora {

namespace {

struct TextOptions
{
    QStringList files;
    QByteArray encoding;
    PrintOptions print;
};

Outcome<TextOptions> textOptions(const QCommandLineParser &parser)
{
    TextOptions options;
    options.files = commandArguments(parser);
    options.encoding = parser.value(QStringLiteral("encoding")).toLatin1();
    const Outcome<PrintOptions> print = printOptions(parser);
    if (print.failed())
        return print.failure();
    options.print = print.value();
    return options;
}

Outcome<Done> printText(const TextOptions &options)
{
    return printThroughPlugin(options.print, [&options](PluginLoader &plugin, QVector<QByteArray> &sendList) -> Outcome<Done> {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();

        const Outcome<QStringList> lines = readTextLines(options.files, options.encoding);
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
    addPrintOptions(parser);
}

Outcome<Done> runTextCommand(const QCommandLineParser &parser)
{
    return textOptions(parser).andThen(printText);
}

} // namespace velkora
