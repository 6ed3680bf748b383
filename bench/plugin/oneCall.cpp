// One call of an entry, or of its floor, in a process of its own, as a host that prints
// one job and exits sees it: the call's time on a steady clock, the minor page faults it
// took and how far it raised the peak of resident memory.
//
//   velkora-one-call image|image-floor|text|text-floor COUNT [MODULE]
//
// COUNT is the picture's rows or the text's lines. The plug-in is loaded by name for the
// floors too, so that both run in a process with the same libraries.

#include "benchmarkJobs.h"
#include "pluginModule.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

// A figure of /proc/self/status, in KiB.
long statusKib(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    }
    return -1;
}

// Sets the peak of resident memory back to what is resident now.
bool resetPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return bool(clearRefs.flush());
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

int usage()
{
    std::fprintf(stderr, "usage: velkora-one-call image|image-floor|text|text-floor COUNT [MODULE]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4)
        return usage();
    const std::string kind = argv[1];
    char *end = nullptr;
    const long count = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || count < 1 || count > 1000000)
        return usage();
    const PluginModule module(argc == 4 ? argv[3] : VELKORA9_MODULE_PATH);
    if (!module.isLoaded()) {
        std::fprintf(stderr, "velkora-one-call: cannot load the plug-in: %s\n", module.error().c_str());
        return 1;
    }

    const int n = int(count);
    QImage picture;
    QByteArray commands;
    QStringList lines;
    QVector<QByteArray> sendList;
    std::function<void()> call;
    if (kind == "image") {
        picture = benchjobs::picture(n);
        call = [&] { module.getSendBuffer(picture, sendList, n, benchjobs::pictureWidth); };
    } else if (kind == "image-floor") {
        commands = benchjobs::floorCommands(n);
        call = [&] { benchjobs::imageFloor(commands, n, sendList); };
    } else if (kind == "text") {
        lines = benchjobs::lines(n);
        call = [&] { module.printTextData(lines, sendList); };
    } else if (kind == "text-floor") {
        lines = benchjobs::lines(n);
        call = [&] { sendList = benchjobs::textFloor(lines); };
    } else {
        return usage();
    }

    if (!resetPeak()) {
        std::fprintf(stderr, "velkora-one-call: cannot reset the peak of resident memory\n");
        return 1;
    }
    const long residentBefore = statusKib("VmRSS");
    const long faultsBefore = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto stop = std::chrono::steady_clock::now();
    const long faults = minorFaults() - faultsBefore;
    const long peak = statusKib("VmHWM") - residentBefore;

    std::printf("seconds %.9f minor_faults %ld peak_kib %ld chunks %d\n",
                std::chrono::duration<double>(stop - start).count(), faults, peak, int(sendList.size()));
    return 0;
}
