#include "printThroughPlugin.h"

#include "commandLine.h"
#include "delivery.h"

namespace velkora {

Failure printThroughPlugin(const QCommandLineParser &parser,
                           const std::function<Failure(PluginLoader &plugin, QVector<QByteArray> &sendList)> &makeJob)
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
    QVector<QByteArray> sendList;
    if (const Failure failure = makeJob(plugin, sendList))
        return failure;
    return deliver(sendList, *transport.value(), showProgress(parser));
}

} // namespace velkora
