#include "deviceListing.h"

#include <pappl/pappl.h>

#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velkora {

namespace {

const char avahiSocket[] = "/run/avahi-daemon/socket";

// The mainloop's options that take a value in the next argument.
bool takesValue(const char *arg)
{
    static const char withValue[] = "dhjmnotuv";
    return arg[0] == '-' && arg[1] && arg[1] != '-' && !arg[2] && std::strchr(withValue, arg[1]);
}

bool showDevice(const char *info, const char *uri, const char *id, void *verbose)
{
    std::printf("%s\n", uri);
    if (verbose)
        std::printf("    %s\n    %s\n", info, id ? id : "");
    return false;
}

void showError(const char *message, void *)
{
    std::fprintf(stderr, "velkora-printer-app: %s\n", message);
}

} // namespace

bool dnsSdDaemonRuns()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, avahiSocket, sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool isDevicesSubcommand(const QVector<char *> &args)
{
    for (int i = 1; i < args.size(); ++i) {
        if (takesValue(args[i])) {
            ++i;
            continue;
        }
        if (args[i][0] != '-')
            return std::strcmp(args[i], "devices") == 0;
    }
    return false;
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
        types &= ~pappl_devtype_t(PAPPL_DEVTYPE_DNS_SD);
    }
    papplDeviceList(types, showDevice, verbose ? &verbose : nullptr, showError, nullptr);
    return 0;
}

} // namespace velkora
