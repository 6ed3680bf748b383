#include "devicePaths.h"

#include <QtCore/QRegularExpression>

namespace velkora {

namespace {

// The null device, as the shell takes it in any case.
bool isNullDevice(const QString &path)
{
    return path.compare(QLatin1String("NUL"), Qt::CaseInsensitive) == 0;
}

bool isDeviceNamespace(const QString &path)
{
    return path.startsWith(QLatin1String("\\\\.\\")) || path.startsWith(QLatin1String("//./"));
}

} // namespace

QString deviceExamples()
{
    return QStringLiteral("a port such as LPT1 or COM3 (NUL for none), serial:COM3?baud=9600&flow=rtscts|xonxoff|none");
}

// COM1 to COM256 and LPT1 to LPT9, as the system names its ports, in any case.
bool namesPort(const QString &path)
{
    static const QRegularExpression port(QStringLiteral("^(COM[1-9][0-9]{0,2}|LPT[1-9])$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return port.match(path).hasMatch();
}

bool namesDeviceByForm(const QString &path)
{
    return namesPort(path) || isNullDevice(path) || isDeviceNamespace(path);
}

Outcome<Done> refuseMissingDevice(const QString &path)
{
    if (path.startsWith(QLatin1String("/dev/")))
        return Failure(ExitStatus::Usage,
                       QStringLiteral("%1 is a Linux device; on Windows a printer is COM3, LPT1, \\\\.\\NAME or "
                                      "printer:NAME")
                           .arg(path));
    return done;
}

QString deviceOpenName(const QString &path)
{
    return namesPort(path) || isNullDevice(path) ? QStringLiteral("\\\\.\\") + path.toUpper() : path;
}

} // namespace velkora
