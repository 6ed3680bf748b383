#ifndef VELKORA_HOST_SERVE_SERVEFOLDER_H
#define VELKORA_HOST_SERVE_SERVEFOLDER_H

// The virtual printer's folder, readied before the first job: made if missing, checked
// to take files, and cleared of jobs a server that was killed left half received.

#include "support/outcome.h"

#include <functional>

namespace velkora {

Outcome<Done> prepareServeFolder(const QString &path, const std::function<void(const QString &)> &log);

} // namespace velkora

#endif
