/*
 * Settles whether a command line may go on to the mainloop, by trying to connect to the server's
 * local socket. checkServerReach picks out the subcommand, and serverRuns tries the user's own
 * socket and then root's, each path built by socketPath. No state is kept, so an answer holds only
 * for the moment of the call.
 */
#include "commandLine.h"

#include <pappl/pappl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velkora {

namespace {

const char appName[] = "velkora-printer-app";

// The mainloop's options that take a value in the next argument.
bool takesValue(const char *arg)
{
    // strchr also finds the terminating null, so a lone "-" needs the arg[1] test. The arg[2] test
    // leaves out joined forms: -d takes the next argument, -dx does not.
    static const char withValue[] = "dhjmnotuv";
    return arg[0] == '-' && arg[1] && arg[1] != '-' && !arg[2] && std::strchr(withValue, arg[1]);
}

// The subcommands that talk to a running server.
bool needsServer(const char *subcommand)
{
    static const char *const reaching[] = {"add",   "autoadd",  "cancel", "default", "delete", "jobs",   "modify",
                                           "pause", "printers", "resume", "status",  "submit", "options"};
    for (const char *name : reaching)
        if (std::strcmp(subcommand, name) == 0)
            return true;
    return false;
}

// Where the mainloop puts the server's socket for uid, as PAPPL does.
QByteArray socketPath(uid_t uid)
{
    // User 1000 gets velkora-printer-app1000.sock in PAPPL's temporary folder; root's name carries
    // no number.
    if (uid)
        return QByteArray(papplGetTempDir()) + '/' + appName + QByteArray::number(uint(uid)) + ".sock";
    if (const char *snapCommon = std::getenv("SNAP_COMMON"))
        return QByteArray(snapCommon) + '/' + appName + ".sock";
    return QByteArray("/run/") + appName + ".sock";
}

// The user's own server, else (for a user) root's, as the mainloop looks for them.
bool serverRuns()
{
    const uid_t uid = ::getuid();
    return localSocketAccepts(socketPath(uid)) || (uid != 0 && localSocketAccepts(socketPath(0)));
}

} // namespace

const char *subcommandOf(const QVector<char *> &args)
{
    for (int i = 1; i < args.size(); ++i) {
        if (!args[i])
            break;
        if (takesValue(args[i])) {
            ++i;
            continue;
        }
        if (args[i][0] != '-')
            return args[i];
    }
    return nullptr;
}

bool localSocketAccepts(const QByteArray &path)
{
    sockaddr_un address = {};
    // The path must leave a byte for its ending null, which the zeroed address supplies.
    if (path.size() >= int(sizeof address.sun_path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // A socket file left behind with no listener refuses the connection, so the file's presence
    // alone does not count as a server.
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

int checkServerReach(const QVector<char *> &args)
{
    const char *subcommand = subcommandOf(args);
    if (!subcommand)
        return -1;
    if (std::strcmp(subcommand, "server") == 0 && serverRuns()) {
        std::fprintf(stderr, "%s: a server is already running on this state and spool; stop it first (%s shutdown)\n",
                     appName, appName);
        return 1;
    }
    // A subcommand outside the list, or server with none running, goes on to the mainloop.
    if (needsServer(subcommand) && !serverRuns()) {
        std::fprintf(stderr, "%s: no server is running; start one with %s server\n", appName, appName);
        return 1;
    }
    return -1;
}

} // namespace velkora
