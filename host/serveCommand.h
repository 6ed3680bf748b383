#ifndef VELKORA_HOST_SERVECOMMAND_H
#define VELKORA_HOST_SERVECOMMAND_H

// velkora-print serve --dir DIR: a virtual printer on the network.

#include "commandLine.h"

namespace velkora {

void describeServeCommand(QCommandLineParser &parser);
Failure runServeCommand(const QCommandLineParser &parser);

} // namespace velkora

#endif
