#include "pluginModule.h"

#include <dlfcn.h>

PluginModule::PluginModule(const std::string &path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!handle) {
        loadError = dlerror();
        return;
    }
    init = reinterpret_cast<Velkora9InitFunction>(resolve("Init"));
    printTextData = reinterpret_cast<Velkora9PrintTextDataFunction>(resolve("printTextData"));
    getSendBuffer = reinterpret_cast<Velkora9GetSendBufferFunction>(resolve("GetSendBuffer"));
}

PluginModule::~PluginModule()
{
    unload();
}

void *PluginModule::resolve(const char *name) const
{
    return handle ? dlsym(handle, name) : nullptr;
}

void PluginModule::unload()
{
    if (handle)
        dlclose(handle);
    handle = nullptr;
    init = nullptr;
    printTextData = nullptr;
    getSendBuffer = nullptr;
}
