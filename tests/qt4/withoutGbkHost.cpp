// A Qt 4 host run from a folder of its own that holds the toolkit's libraries and the
// module but no codec plug-ins, so the toolkit finds no "GBK" codec. Loads the module
// beside itself by name and checks the text job it gets.

#include "withoutGbk.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    void *module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::printf("FAIL: %s\n", dlerror());
        return 1;
    }
    const auto printTextData = reinterpret_cast<Velkora9PrintTextDataFunction>(dlsym(module, "printTextData"));
    const std::string error = printTextData ? jobcases::checkWithoutGbk(printTextData) : "no entry printTextData";
    dlclose(module);
    if (!error.empty()) {
        std::printf("FAIL: %s\n", error.c_str());
        return 1;
    }
    std::printf("without a GBK codec: every line has its line chunk and line break chunk\n");
    return 0;
}
