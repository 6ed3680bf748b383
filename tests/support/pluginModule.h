#ifndef VELKORA_TESTS_PLUGINMODULE_H
#define VELKORA_TESTS_PLUGINMODULE_H

// The built plug-in, loaded by file name and resolved by plain entry names, as a host does.

#include "velkora9.h"

#include <string>

class PluginModule
{
public:
    explicit PluginModule(const std::string &path = VELKORA9_MODULE_PATH);
    ~PluginModule();
    PluginModule(const PluginModule &) = delete;
    PluginModule &operator=(const PluginModule &) = delete;

    bool isLoaded() const { return handle != nullptr; }
    std::string error() const { return loadError; }
    void *resolve(const char *name) const;
    void unload();

    Velkora9InitFunction init = nullptr;
    Velkora9PrintTextDataFunction printTextData = nullptr;
    Velkora9GetSendBufferFunction getSendBuffer = nullptr;

private:
    void *handle = nullptr;
    std::string loadError;
};

#endif
