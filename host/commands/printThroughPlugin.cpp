#include "printThroughPlugin.h"

#include "delivery/delivery.h"
#include "paper/paperLength.h"
#include "support/stopRequest.h"

#include <QtCore/QtMath>

#include <cmath>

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
    const qint64 paper = paperDots(sendList);
    if (paper > qint64(std::llround(options.maxPaperMetres * dotsPerMetre)))
        return Failure(ExitStatus::Input, QStringLiteral("the job takes %1 of paper, more than --max-length %2 allows; "
                                                         "give --max-length %3 to print it")
                                              .arg(paperMetres(paper), QString::number(options.maxPaperMetres))
                                              .arg(qCeil(double(paper) / dotsPerMetre)));
    return deliver(sendList, *transport.value(), options.delivery.showProgress, paperMetres(paper));
}

} // namespace velkora
