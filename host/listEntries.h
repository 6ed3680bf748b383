#ifndef VELKORA_HOST_LISTENTRIES_H
#define VELKORA_HOST_LISTENTRIES_H

// velkora-print --list-entries: which of the plug-in's entries a build exports.

#include "failure.h"

#include <QtCore/QString>
#include <QtCore/QTextStream>

namespace velkora {

// Writes the name of each entry found, one a line; a missing one is the failure.
Failure listEntries(const QString &pluginPath, QTextStream &out);

} // namespace velkora

#endif
