#ifndef VELKORA_CUPS_MODULEPATH_H
#define VELKORA_CUPS_MODULEPATH_H

// Where the filter finds the module. CUPS starts filters with the queue's name as
// argv[0] and from its own folder, so the folder beside the executable comes from the
// system, not from the command line.

#include "outcome.h"
#include "pluginLoader.h"

#include <QtCore/QString>

namespace velkora {

// Beside the filter, then in the folder the module is installed in (found from the
// filter's own folder, so both move with the install prefix). A failure names both.
Outcome<QString> findModule();
// The module found so, loaded into plugin.
Outcome<Done> loadModule(PluginLoader &plugin);

} // namespace velkora

#endif
