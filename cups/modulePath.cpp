/*
 * Resolves the running executable through /proc/self/exe, tries two paths derived from its folder
 * in order, and hands the first that is a file to the plug-in loader.
 */
#include "modulePath.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace velkora {

Outcome<QString> findModule()
{
    const QFileInfo filter(QStringLiteral("/proc/self/exe"));
    // The canonical path follows links to the real executable, so a filter started through a
    // symlink looks beside its target.
    const QDir filterFolder = QFileInfo(filter.canonicalFilePath()).absoluteDir();
    const QString fileName = QStringLiteral(VELKORA_PLUGIN_FILE_NAME);
    const QStringList candidates = {
        filterFolder.filePath(fileName),
        QDir::cleanPath(filterFolder.filePath(QStringLiteral(VELKORA_CUPS_MODULE_FROM_FILTER "/") + fileName)),
    };
    // A folder of that name is passed over; whether the file can be loaded shows only in load().
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    return Failure(ExitStatus::Plugin, QStringLiteral("the printer's module %1 is neither at %2 nor at %3")
                                           .arg(fileName, candidates.at(0), candidates.at(1)));
}

Outcome<Done> loadModule(PluginLoader &plugin)
{
    const Outcome<QString> modulePath = findModule();
    if (modulePath.failed())
        return modulePath.failure();
    return plugin.load(modulePath.value());
}

} // namespace velkora
