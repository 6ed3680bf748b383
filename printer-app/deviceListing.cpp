/*
 * Answers the devices subcommand: prints the URI of each device PAPPL finds, leaving out the
 * DNS-SD search when the daemon's socket takes no connection. The same socket test serves the Add
 * Printer page.
 */
#include "commandLine.h"

#include <pappl/pappl.h>

#include <cstdio>
#include <cstring>

namespace velkora {

namespace {

const char avahiSocket[] = "/run/avahi-daemon/socket";

bool showDevice(const char *info, const char *uri, const char *id, void *verbose)
{
    std::printf("%s\n", uri);
    if (verbose)
        std::printf("    %s\n    %s\n", info, id ? id : "");
    // True would tell PAPPL to stop at this device; false goes on to the next.
    return false;
}

void showError(const char *message, void *)
{
    std::fprintf(stderr, "velkora-printer-app: %s\n", message);
}

} // namespace

bool dnsSdDaemonRuns()
{
    return localSocketAccepts(avahiSocket);
}

bool isDevicesSubcommand(const QVector<char *> &args)
{
    const char *subcommand = subcommandOf(args);
    return subcommand && std::strcmp(subcommand, "devices") == 0;
}

int listDevices(const QVector<char *> &args)
{
    bool verbose = false;
    for (int i = 1; i < args.size(); ++i)
        if (std::strcmp(args[i], "--verbose") == 0 || std::strcmp(args[i], "-v") == 0)
            verbose = true;
    pappl_devtype_t types = PAPPL_DEVTYPE_ALL;
    if (!dnsSdDaemonRuns()) {
        std::fprintf(stderr, "velkora-printer-app: no DNS-SD daemon (avahi-daemon) runs: printers it would find on "
                             "the network are not listed\n");
        // Clears only the DNS-SD bit, so the other device types are still searched.
        types &= ~pappl_devtype_t(PAPPL_DEVTYPE_DNS_SD);
    }
    // verbose is passed as a flag: showDevice looks only at whether the pointer is null. The
    // result is not used, so finding no device also exits with 0.
    papplDeviceList(types, showDevice, verbose ? &verbose : nullptr, showError, nullptr);
    return 0;
}

} // namespace velkora
