// A host that loads the module, runs every shared job case through both entries, frees
// what they gave and unloads the module, cycle after cycle. Under memcheck a cycle that
// leaves anything of the module's behind, or touches memory it should not, shows up
// a thousand times over.
//
//   velkora-load-unload-cycles [CYCLES]

#include "jobCaseData.h"
#include "pluginModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool fails(bool failed, int cycle, const char *what, const char *name)
{
    if (failed)
        std::fprintf(stderr, "cycle %d: %s: %s\n", cycle, what, name);
    return failed;
}

// One load, every case through each entry, one unload; false on the first wrong result.
bool runCycle(int cycle)
{
    {
        PluginModule module;
        if (fails(!module.isLoaded(), cycle, "cannot load the module", module.error().c_str()))
            return false;
        if (fails(module.init() != 1, cycle, "Init did not answer 1", ""))
            return false;
        for (const jobcases::TextCase &c : jobcases::textCases()) {
            QVector<QByteArray> sendList;
            if (fails(module.printTextData(jobcases::lineList(c), sendList) != 1
                          || sendList != jobcases::expectedSendList(c),
                      cycle, "wrong text job", c.name))
                return false;
        }
        for (const jobcases::ImageCase &c : jobcases::imageCases()) {
            QImage picture = jobcases::image(c);
            QVector<QByteArray> sendList = {QByteArray("earlier")};
            if (fails(module.getSendBuffer(picture, sendList, c.rows, c.width) != 1
                          || sendList != jobcases::expectedSendList(c),
                      cycle, "wrong image job", c.name))
                return false;
        }
    }
    void *stillLoaded = dlopen(VELKORA9_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (stillLoaded)
        dlclose(stillLoaded);
    return !fails(stillLoaded != nullptr, cycle, "the module stayed loaded", VELKORA9_MODULE_PATH);
}

} // namespace

int main(int argc, char **argv)
{
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (!runCycle(cycle))
            return 1;
    }
    std::printf("%d load-unload cycles passed\n", cycles);
    return 0;
}
