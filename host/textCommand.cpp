#include "textCommand.h"

#include "delivery.h"
#include "pluginLoader.h"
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
    const Outcome<DeliveryOptions> delivery = deliveryOptions(parser);
    if (delivery.failed())
        return delivery.failure();
    const Outcome<std::shared_ptr<Transport>> transport = transportFor(delivery.value());
    if (transport.failed())
        return transport.failure();

    PluginLoader plugin;
    if (const Failure failure = plugin.load(pluginPath(parser)))
        return failure;
    const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
    if (printTextData.failed())
        return printTextData.failure();

    const Outcome<QStringList> lines =
        readTextLines(commandArguments(parser), parser.value(QStringLiteral("encoding")).toLatin1());
    if (lines.failed())
        return lines.failure();

    QVector<QByteArray> sendList;
    printTextData.value()(lines.value(), sendList);
    return deliver(sendList, *transport.value(), showProgress(parser));
}

} // namespace velkora
