#ifndef VELKORA_FUZZ_FUZZEDPLUGIN_H
#define VELKORA_FUZZ_FUZZEDPLUGIN_H

#include "pluginModule.h"

// The instrumented module, loaded once for the whole run. Loading it from
// LLVMFuzzerInitialize registers its coverage counters before the first input.
const PluginModule &fuzzedPlugin();

#endif
