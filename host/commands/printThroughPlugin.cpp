#include "printThroughPlugin.h"

#include "delivery/delivery.h"
#include "paperLimit.h"
#include "support/stopRequest.h"

namespace velkora {

Outcome<Done> printThroughPlugin(const PrintOptions &options, const MakeJob &makeJob)
{
    const Outcome<std::shared_ptr<Transport>> transport = transportFor(options.delivery);
    if (transport.failed())
        return transport.failure();
    stopRequest::watch();

    PluginLoader plugin;
    const Outcome<Done> loaded = plugin.load(options.pluginPath);
    if (loaded.failed())
        return loaded;
    QVector<QByteArray> sendList;
    const Outcome<Done> made = makeJob(plugin, sendList);
    if (made.failed())
        return made;
    const Outcome<QString> paper = paperWithinLimit(sendList, options.maxPaperMetres);
    if (paper.failed())
        return paper.failure();
    return deliver(sendList, *transport.value(), options.delivery.showProgress, paper.value());
}

} // namespace velkora
