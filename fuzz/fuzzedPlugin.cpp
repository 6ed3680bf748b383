#include "fuzzedPlugin.h"

#include <cstdio>
#include <cstdlib>

const PluginModule &fuzzedPlugin()
{
    // Never unloaded: reports at exit still find the module's code to name.
    static const PluginModule *module = [] {
        const PluginModule *loaded = new PluginModule;
        if (!loaded->isLoaded()) {
            std::fprintf(stderr, "cannot load %s: %s\n", VELKORA9_MODULE_PATH, loaded->error().c_str());
            std::exit(1);
        }
        return loaded;
    }();
    return *module;
}
