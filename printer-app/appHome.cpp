#include "appSystem.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace velkora {

namespace {

const char homeOption[] = "--home";
const char serviceSpool[] = "/var/spool/velkora-printer-app";

Outcome<QString> madeFolder(const QString &path, const QString &what)
{
    if (!QDir().mkpath(path))
        return Failure(ExitStatus::Usage, QStringLiteral("cannot make the %1 folder %2").arg(what, path));
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

Outcome<QString> takeHome(QVector<char *> &args)
{
    if (args.size() < 2 || std::strcmp(args[1], homeOption) != 0)
        return QString();
    if (args.size() < 3)
        return Failure(ExitStatus::Usage, QStringLiteral("--home takes a folder"));
    const Outcome<QString> home = madeFolder(QString::fromLocal8Bit(args[2]), QStringLiteral("home"));
    if (home.failed())
        return home;
    args.remove(1, 2);
    // The mainloop puts a root server's socket and state under SNAP_COMMON, and a
    // user's socket under TMPDIR: both name this folder, so servers side by side
    // never share a socket or a state file.
    const QByteArray folder = QFile::encodeName(home.value());
    ::setenv("SNAP_COMMON", folder.constData(), 1);
    ::setenv("TMPDIR", folder.constData(), 1);
    return home;
}

Outcome<QString> spoolFolder(const QString &home, const QString &given)
{
    if (!given.isEmpty())
        return madeFolder(given, QStringLiteral("spool"));
    if (!home.isEmpty())
        return madeFolder(QDir(home).filePath(QStringLiteral("spool")), QStringLiteral("spool"));
    if (::getuid() == 0)
        return madeFolder(QString::fromLatin1(serviceSpool), QStringLiteral("spool"));
    return QString();
}

} // namespace velkora
