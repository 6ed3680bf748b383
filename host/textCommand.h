#ifndef VELKORA_HOST_TEXTCOMMAND_H
#define VELKORA_HOST_TEXTCOMMAND_H

// velkora-print text [FILE...]: lines of text, one printed line each.

#include "commandLine.h"

namespace velkora {

void describeTextCommand(QCommandLineParser &parser);
Failure runTextCommand(const QCommandLineParser &parser);

} // namespace velkora

#endif
