#ifndef VELKORA_SUPPORT_MODULETOOLKIT_H
#define VELKORA_SUPPORT_MODULETOOLKIT_H

// Which Qt line a module binds, read from the file before it is loaded: the libraries
// a Windows DLL imports (its import table) or an ELF library needs (its dynamic
// section's needed entries). A module of another line than its host's would run
// against the host's toolkit and crash there. And for a module that did not load, the
// library it names that the system finds nowhere (the process seam's libraryNotFound).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace velkora {

struct ModuleToolkit
{
    int qtLine = 0;      // 4, 5, 6; 0 where the module names no QtCore
    QString coreLibrary; // the name it gives, "QtCore4.dll", "libQt5Core.so.5"
};

// The libraries the file names, in its order; none for a file that is neither a PE
// nor an ELF file, or whose tables lie outside it.
QStringList neededLibraries(const QString &path);

ModuleToolkit moduleToolkit(const QString &path);

// The first of the libraries the module names that is neither loaded, nor beside the
// module, nor on the system's search path; empty when each is found. Windows says only
// "Module not found." for the module itself, though its file is there; on POSIX the
// loader's own message names the library, and none is looked for.
QString missingLibrary(const QString &modulePath);

} // namespace velkora

#endif
