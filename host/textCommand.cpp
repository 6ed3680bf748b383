#include "textCommand.h"

#include "printThroughPlugin.h"
#include "textInput.h"

namespace velkora {

void describeTextCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Text files, printed one after another; - or none for standard input."),
                                 QStringLiteral("[FILE...]"));
    parser.addOption({QStringLiteral("encoding"), QStringLiteral("The encoding of the input (default: UTF-8)."),
                      QStringLiteral("NAME"), QStringLiteral("UTF-8")});
    addPluginOption(parser);
    addDeliveryOptions(parser);
}

Failure runTextCommand(const QCommandLineParser &parser)
{
    return printThroughPlugin(parser, [&parser](PluginLoader &plugin, QVector<QByteArray> &sendList) -> Failure {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();

        const Outcome<QStringList> lines =
            readTextLines(commandArguments(parser), parser.value(QStringLiteral("encoding")).toLatin1());
        if (lines.failed())
            return lines.failure();

        printTextData.value()(lines.value(), sendList);
        return Failure();
    });
}

} // namespace velkora
