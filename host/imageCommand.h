#ifndef VELKORA_HOST_IMAGECOMMAND_H
#define VELKORA_HOST_IMAGECOMMAND_H

// velkora-print image FILE: a picture, dithered to the printer's dots.

#include "commandLine.h"

namespace velkora {

void describeImageCommand(QCommandLineParser &parser);
Failure runImageCommand(const QCommandLineParser &parser);

} // namespace velkora

#endif
