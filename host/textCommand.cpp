#include "textCommand.h"

#include "inputAsDestination.h"
#include "printThroughPlugin.h"
#include "textInput.h"

namespace velkora {

namespace {

const int defaultMaxLineBytes = 1 << 20;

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
    addPaperLimitOption(parser);
    addPluginOption(parser);
    addDeliveryOptions(parser);
}

Failure runTextCommand(const QCommandLineParser &parser)
{
    const QStringList files = commandArguments(parser);
    const Outcome<int> maxLineBytes = integerOption(parser, QStringLiteral("max-line-bytes"), 1, 1 << 28);
    if (maxLineBytes.failed())
        return maxLineBytes.failure();
    if (const Failure failure = refuseInputAsDestination(files.isEmpty() ? QStringList(QStringLiteral("-")) : files,
                                                         parser.value(QStringLiteral("to"))))
        return failure;

    return printThroughPlugin(parser, [&](PluginLoader &plugin, QVector<QByteArray> &sendList) -> Failure {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();

        const Outcome<QStringList> lines =
            readTextLines(files, parser.value(QStringLiteral("encoding")).toLatin1(), maxLineBytes.value());
        if (lines.failed())
            return lines.failure();

        printTextData.value()(lines.value(), sendList);
        return Failure();
    });
}

} // namespace velkora
