#include "serverBin.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions runnable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

QString copyInto(const QString &from, const QString &folder, QFile::Permissions permissions)
{
    const QString to = QDir(folder).filePath(QFileInfo(from).fileName());
    if (!QFile::copy(from, to) || !QFile::setPermissions(to, permissions))
        return QStringLiteral("cannot copy %1 to %2").arg(from, to);
    return QString();
}

} // namespace

bool openToAll(const QString &folder)
{
    return QFile::setPermissions(folder, runnable);
}

QString layOutServerBin(const QString &folder)
{
    const QDir system(QStringLiteral(VELKORA_CUPS_SYSTEM_SERVER_BIN));
    const QDir root(folder);
    if (!root.mkpath(QStringLiteral("filter")) || !QFile::setPermissions(folder, runnable)
        || !QFile::setPermissions(root.filePath(QStringLiteral("filter")), runnable))
        return QStringLiteral("cannot make %1/filter").arg(folder);
    for (const QFileInfo &entry : system.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String("filter"))
            continue;
        if (!QFile::link(entry.absoluteFilePath(), root.filePath(entry.fileName())))
            return QStringLiteral("cannot link %1").arg(entry.absoluteFilePath());
    }
    const QDir systemFilters(system.filePath(QStringLiteral("filter")));
    for (const QFileInfo &entry : systemFilters.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        if (!QFile::link(entry.absoluteFilePath(), root.filePath(QStringLiteral("filter/") + entry.fileName())))
            return QStringLiteral("cannot link %1").arg(entry.absoluteFilePath());
    const QString filters = root.filePath(QStringLiteral("filter"));
    QString failure = copyInto(QStringLiteral(VELKORA_CUPS_FILTER_PATH), filters, runnable);
    if (failure.isEmpty())
        failure = copyInto(QStringLiteral(VELKORA_CUPS_TEXT_FILTER_PATH), filters, runnable);
    if (failure.isEmpty())
        failure = copyInto(QStringLiteral(VELKORA9_MODULE_PATH), filters, readable);
    return failure;
}
