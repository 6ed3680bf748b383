#ifndef VELKORA_HOST_PREVIEWCOMMAND_H
#define VELKORA_HOST_PREVIEWCOMMAND_H

// velkora-print preview JOB: the paper a job would give, drawn or as text.

#include "commandLine.h"

namespace velkora {

void describePreviewCommand(QCommandLineParser &parser);
Failure runPreviewCommand(const QCommandLineParser &parser);

} // namespace velkora

#endif
