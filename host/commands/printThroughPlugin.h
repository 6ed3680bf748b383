#ifndef VELKORA_HOST_COMMANDS_PRINTTHROUGHPLUGIN_H
#define VELKORA_HOST_COMMANDS_PRINTTHROUGHPLUGIN_H

// A job the plug-in makes, sent where the options say.

#include "options.h"
#include "support/pluginLoader.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

#include <functional>

namespace velkora {

using MakeJob = std::function<Outcome<Done>(PluginLoader &plugin, QVector<QByteArray> &sendList)>;

// The destination is read and the plug-in loaded before makeJob reads any input, so
// a malformed --to or a wrong --plugin costs no work; the destination is opened only
// once the job is made, and only if it takes no more paper than the options allow.
// What makeJob holds is gone before the job goes out. From the destination read on,
// SIGINT and SIGTERM stop the job (see support/stopRequest.h).
Outcome<Done> printThroughPlugin(const PrintOptions &options, const MakeJob &makeJob);

} // namespace velkora

#endif
