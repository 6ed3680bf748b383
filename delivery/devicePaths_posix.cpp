/*
 * Answers questions about device names from the text of the path, without opening or looking up a
 * device; most answers are fixed, since a POSIX device is reached by its ordinary path.
 */
#include "devicePaths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace velkora {

QString deviceExamples()
{
    return QStringLiteral("a device such as /dev/usb/lp0, serial:/dev/ttyUSB0?baud=9600&flow=rtscts|xonxoff|none");
}

bool namesPort(const QString &)
{
    return false;
}

bool namesDeviceByForm(const QString &)
{
    return false;
}

Outcome<Done> refuseMissingDevice(const QString &path)
{
    // A relative path is resolved against the working directory.
    if (QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(QLatin1String("/dev/")))
        return Failure(ExitStatus::Delivery, QStringLiteral("no such device %1").arg(path));
    return done;
}

QString deviceOpenName(const QString &path)
{
    return path;
}

} // namespace velkora
