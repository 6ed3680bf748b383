#include "devicePaths.h"

#include <QtCore/QRegularExpression>

namespace velkora {

namespace {

// COM1 to COM256 and LPT1 to LPT9, as the system names its ports, in any case.
bool isPortName(const QString &path)
{
    static const QRegularExpression port(QStringLiteral("^(COM[1-9][0-9]{0,2}|LPT[1-9])$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return port.match(path).hasMatch();
}

bool isDeviceNamespace(const QString &path)
{
    return path.startsWith(QLatin1String("\\\\.\\")) || path.startsWith(QLatin1String("//./"));
}

} // namespace

bool namesDeviceByForm(const QString &path)
{
    return isPortName(path) || isDeviceNamespace(path);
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
    return isPortName(path) ? QStringLiteral("\\\\.\\") + path.toUpper() : path;
}

} // namespace velkora
