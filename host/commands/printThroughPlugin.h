#ifndef VELKORA_HOST_COMMANDS_PRINTTHROUGHPLUGIN_H
#define VELKORA_HOST_COMMANDS_PRINTTHROUGHPLUGIN_H

// A job the plug-in makes, sent where the options say.

#include "chunkBlocks.h"
#include "options.h"
#include "pluginLoader.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

#include <functional>
#include <memory>

namespace velkora {

using MakeJob = std::function<Outcome<Done>(PluginLoader &plugin, QVector<QByteArray> &sendList)>;

// The destination is read and the plug-in loaded before makeJob reads any input, so
// a malformed --to or a wrong --plugin costs no work; the destination is opened only
// once the job is made, and only if it takes no more paper than the options allow.
// What makeJob holds is gone before the job goes out. From the destination read on,
// SIGINT and SIGTERM stop the job (see support/processControl.h).
Outcome<Done> printThroughPlugin(const PrintOptions &options, const MakeJob &makeJob);

using MakeBlocks = std::function<Outcome<std::unique_ptr<ChunkBlocks>>(PluginLoader &plugin)>;

// A job made a block at a time, once, counted (its chunks, bytes and paper) as it is
// made: into the job file's temporary file, for a job file, else into a temporary file
// of its own (see jobSpool.h) and sent from there block by block. Nothing is sent, and
// no job file put in place, unless all of it is made and it takes no more paper than
// the options allow. The same order as printThroughPlugin otherwise.
Outcome<Done> printBlocksThroughPlugin(const PrintOptions &options, const MakeBlocks &makeBlocks);

} // namespace velkora

#endif
