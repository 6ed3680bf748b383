#include "printThroughPlugin.h"

#include "commandLine.h"
#include "delivery.h"
#include "paperLength.h"
#include "stopRequest.h"

#include <QtCore/QtMath>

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
    const Outcome<qint64> paperLimit = paperLimitDots(parser);
    if (paperLimit.failed())
        return paperLimit.failure();
    stopRequest::watch();

    PluginLoader plugin;
    if (const Failure failure = plugin.load(pluginPath(parser)))
        return failure;
    QVector<QByteArray> sendList;
    if (const Failure failure = makeJob(plugin, sendList))
        return failure;
    const qint64 paper = paperDots(sendList);
    if (paper > paperLimit.value())
        return Failure(ExitStatus::input, QStringLiteral("the job takes %1 of paper, more than --max-length %2 allows; "
                                                         "give --max-length %3 to print it")
                                              .arg(paperMetres(paper), parser.value(QStringLiteral("max-length")))
                                              .arg(qCeil(double(paper) / dotsPerMetre)));
    return deliver(sendList, *transport.value(), showProgress(parser), paper);
}

} // namespace velkora
