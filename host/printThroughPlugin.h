#ifndef VELKORA_HOST_PRINTTHROUGHPLUGIN_H
#define VELKORA_HOST_PRINTTHROUGHPLUGIN_H

// A job the plug-in makes, sent where the command line says.

#include "failure.h"
#include "pluginLoader.h"

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineParser>
#include <QtCore/QVector>

#include <functional>

namespace velkora {

// --to is read and the plug-in loaded before makeJob reads any input, so a malformed
// --to or a wrong --plugin costs no work; the destination is opened only once the job
// is made. What makeJob holds is gone before the job goes out.
Failure printThroughPlugin(const QCommandLineParser &parser,
                           const std::function<Failure(PluginLoader &plugin, QVector<QByteArray> &sendList)> &makeJob);

} // namespace velkora

#endif
