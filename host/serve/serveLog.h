#ifndef VELKORA_HOST_SERVE_SERVELOG_H
#define VELKORA_HOST_SERVE_SERVELOG_H

// The virtual printer's log on standard error: one line per event, each with the time
// it happened, whole even when several threads write at once.

#include <QtCore/QString>

namespace velkora {

void serveLogLine(const QString &line);

} // namespace velkora

#endif
