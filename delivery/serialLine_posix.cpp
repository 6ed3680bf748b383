#include "serialLine.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

namespace velkora {

namespace {

// Where the toolkit's serial port looks for a port name without a path.
QString systemLocation(const QString &port)
{
    const bool isPath = port.startsWith(QLatin1Char('/')) || port.startsWith(QLatin1String("./"))
                        || port.startsWith(QLatin1String("../"));
    return isPath ? port : QStringLiteral("/dev/") + port;
}

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QStringLiteral("a regular file");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode))
        return QStringLiteral("a device of another kind");
    return QStringLiteral("not a device");
}

// The kernel files terminal devices under the tty class; one it does not list at
// all (a pseudo-terminal) is left for the open to judge, without opening it here.
bool isTerminalDevice(const struct stat &info)
{
    const QString entry =
        QStringLiteral("/sys/dev/char/%1:%2/subsystem").arg(major(info.st_rdev)).arg(minor(info.st_rdev));
    const QFileInfo subsystem(entry);
    return !subsystem.exists() || subsystem.symLinkTarget().endsWith(QLatin1String("/tty"));
}

} // namespace

Outcome<Done> checkSerialPort(const QString &port)
{
    const QString location = systemLocation(port);
    struct stat info;
    if (::stat(QFile::encodeName(location).constData(), &info) != 0)
        return done;
    if (S_ISCHR(info.st_mode) && isTerminalDevice(info))
        return done;
    return Failure(ExitStatus::Usage,
                   QStringLiteral("serial:%1: %2 is %3, not a serial port").arg(port, location, kindOf(info.st_mode)));
}

qint64 bytesQueuedForLine(qintptr handle)
{
    int queued = 0;
    return ::ioctl(int(handle), TIOCOUTQ, &queued) == 0 ? queued : 0;
}

} // namespace velkora
