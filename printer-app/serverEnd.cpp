#include "appSystem.h"

#include "sentRecord.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <csignal>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

// PAPPL's main loop gives up waiting after a minute and then deletes the system under
// whatever still runs; the application leaves a little before that.
const time_t mostWaitForStop = 50;

QByteArray stateFile;
volatile std::sig_atomic_t stopAsked = 0;
time_t stopSeen = 0;

void onStop(int)
{
    stopAsked = 1;
}

// Where PAPPL 1.3's main loop keeps the state of a server named as this program is:
// SNAP_COMMON (which --home sets), /var/lib for root, the user's configuration
// folder, and else the temporary folder.
QByteArray stateFilePath()
{
    const QByteArray name = QFile::encodeName(QFileInfo(QCoreApplication::arguments().value(0)).fileName());
    const QByteArray snapCommon = qgetenv("SNAP_COMMON");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const QByteArray home = qgetenv("HOME");
    if (!snapCommon.isEmpty()) {
        if (::access(snapCommon.constData(), X_OK) == 0)
            return snapCommon + '/' + name + ".state";
    } else if (::getuid() == 0) {
        if (::mkdir("/var/lib", 0777) == 0 || errno == EEXIST)
            return "/var/lib/" + name + ".state";
    } else if (!configHome.isEmpty()) {
        if (::access(configHome.constData(), X_OK) == 0)
            return configHome + '/' + name + ".state";
    } else if (!home.isEmpty()) {
        const QByteArray config = home + "/.config";
        if (::mkdir(config.constData(), 0777) == 0 || errno == EEXIST)
            return config + '/' + name + ".state";
    }
    QByteArray temporary = qgetenv("TMPDIR");
    if (temporary.isEmpty())
        temporary = "/tmp";
    return temporary + '/' + name + QByteArray::number(::getuid()) + ".state";
}

// PAPPL writes it beside the state and renames it over (patch 29), so that a server
// killed while it saves leaves the last whole state, and the attributes file of every job
// that state holds.
bool saveState(pappl_system_t *system, void *)
{
    return papplSystemSaveState(system, stateFile.constData());
}

bool watchForStops(pappl_system_t *system, void *)
{
    // The first turn comes after PAPPL has set its own handlers, which these replace.
    static bool handlersSet = false;
    if (!handlersSet) {
        struct sigaction action = {};
        action.sa_handler = onStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
        handlersSet = true;
    }
    if (stopAsked && !papplSystemIsShutdown(system)) {
        papplLog(system, PAPPL_LOGLEVEL_INFO, "Stopping: no new job starts; waiting for the jobs printing.");
        papplSystemShutdown(system);
    }
    if (!papplSystemIsShutdown(system))
        return true;
    const time_t now = std::time(nullptr);
    if (!stopSeen)
        stopSeen = now;
    if (now - stopSeen < mostWaitForStop)
        return true;
    saveState(system, nullptr);
    papplLog(system, PAPPL_LOGLEVEL_WARN, "Shutting down system with jobs or clients still under way.");
    ::_exit(0);
}

} // namespace

void keepServerState(pappl_system_t *system)
{
    stateFile = stateFilePath();
    setSentRecordBase(stateFile);
    papplSystemSetSaveCallback(system, saveState, nullptr);
    papplSystemLoadState(system, stateFile.constData());
}

void takeServerStops(pappl_system_t *system)
{
    papplSystemAddTimerCallback(system, 0, 1, watchForStops, nullptr);
}

} // namespace velkora
