/*
 * Finds the plug-in, loads it by path and hands out its entries as typed function pointers. load()
 * turns away a missing file or a module of another Qt major version before the system's loader
 * sees it. The entry lookups then work on the library that load() named, so load() comes first.
 * What goes wrong comes back as a Failure with the plug-in status, its text ready for the user.
 */
#include "pluginLoader.h"

#include "moduleToolkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace velkora {

QString PluginLoader::defaultPath()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral(VELKORA_PLUGIN_FILE_NAME));
    // With neither file present the path beside the program is the answer, so a later load() names
    // that one as missing.
    const QString installed = QDir::cleanPath(programDir.filePath(QStringLiteral(VELKORA_PLUGIN_INSTALLED_PATH)));
    // In the system's own form, as the help shows it.
    return QDir::toNativeSeparators(QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed);
}

QStringList PluginLoader::entryNames()
{
    // In the Itanium C++ ABI, C1 is the complete-object and C2 the base-object constructor, here
    // of Velkora9 without parameters.
    return {QStringLiteral("GetSendBuffer"), QStringLiteral("Init"), QStringLiteral("printTextData"),
            QStringLiteral("_ZN8Velkora9C1Ev"), QStringLiteral("_ZN8Velkora9C2Ev")};
}

Outcome<Done> PluginLoader::load(const QString &path)
{
    // Without a directory part the loader would search the system's library path
    // and could pick up another copy; the user means this file.
    const QFileInfo file(path);
    if (!file.exists())
        return Failure(ExitStatus::Plugin, QStringLiteral("cannot load the plug-in %1: no such file").arg(path));
    // A module of another Qt line loads and lists its entries all the same, then
    // crashes in its first call: it is refused before it is loaded.
    const ModuleToolkit toolkit = moduleToolkit(file.absoluteFilePath());
    // A qtLine of 0 passes this test and leaves the verdict to the loader. In a program built with
    // Qt 5, a module with qtLine 6 is refused here.
    if (toolkit.qtLine != 0 && toolkit.qtLine != QT_VERSION_MAJOR)
        return Failure(ExitStatus::Plugin,
                       QStringLiteral("cannot load the plug-in %1: it is the module for Qt %2 hosts (it needs %3), "
                                      "and velkora-print runs on Qt %4; take the velkora-9 module of velkora-print's "
                                      "own package, not one of the packages for hosts")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(toolkit.qtLine)
                           .arg(toolkit.coreLibrary)
                           .arg(QT_VERSION_MAJOR));
    library.setFileName(file.absoluteFilePath());
    if (!library.load()) {
        // Asked for only after a failed load: a library found missing is named in the message,
        // otherwise the loader's own text stands. Both arguments go into one arg() call, so a "%2"
        // within the path is not taken for a placeholder.
        const QString missing = missingLibrary(file.absoluteFilePath());
        return Failure(ExitStatus::Plugin,
                       QStringLiteral("cannot load the plug-in %1: %2")
                           .arg(QDir::toNativeSeparators(path),
                                missing.isEmpty() ? library.errorString()
                                                  : QStringLiteral("it needs %1, which is neither loaded, nor beside "
                                                                   "it, nor on the system's search path")
                                                        .arg(missing)));
    }
    return done;
}

bool PluginLoader::hasEntry(const QString &name)
{
    // QLibrary loads the file by itself when it is not loaded yet, so false can also mean that the
    // load failed.
    return library.resolve(name.toLatin1().constData()) != nullptr;
}

Outcome<QFunctionPointer> PluginLoader::entry(const char *name)
{
    const QFunctionPointer function = library.resolve(name);
    if (!function)
        return Failure(ExitStatus::Plugin, QStringLiteral("the plug-in %1 has no entry %2")
                                               .arg(QDir::toNativeSeparators(library.fileName()), QLatin1String(name)));
    return function;
}

Outcome<Velkora9PrintTextDataFunction> PluginLoader::printTextData()
{
    const Outcome<QFunctionPointer> function = entry("printTextData");
    if (function.failed())
        return function.failure();
    // The loader knows names and not types: nothing checks the signature here, so the function
    // type must match what the module exports. The pointer stays good after this object is gone,
    // since QLibrary does not unload in its destructor.
    return reinterpret_cast<Velkora9PrintTextDataFunction>(function.value());
}

Outcome<Velkora9GetSendBufferFunction> PluginLoader::getSendBuffer()
{
    const Outcome<QFunctionPointer> function = entry("GetSendBuffer");
    if (function.failed())
        return function.failure();
    return reinterpret_cast<Velkora9GetSendBufferFunction>(function.value());
}

} // namespace velkora
