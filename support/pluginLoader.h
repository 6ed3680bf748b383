#ifndef VELKORA_SUPPORT_PLUGINLOADER_H
#define VELKORA_SUPPORT_PLUGINLOADER_H

// The velkora-9 module, loaded by path and reached only through its plain entry names.

#include "outcome.h"

#include <velkora9.h>

#include <QtCore/QLibrary>
#include <QtCore/QStringList>

namespace velkora {

class PluginLoader
{
public:
    // Beside the executable, under the name the plug-in build gives it, as in the
    // build tree; else where an install puts the module relative to the executable.
    static QString defaultPath();
    // The names a complete build exports: the three functions and the two
    // forms of the class constructor.
    static QStringList entryNames();

    Outcome<Done> load(const QString &path);
    bool hasEntry(const QString &name);

    Outcome<Velkora9PrintTextDataFunction> printTextData();
    Outcome<Velkora9GetSendBufferFunction> getSendBuffer();

private:
    Outcome<QFunctionPointer> entry(const char *name);

    QLibrary library;
};

} // namespace velkora

#endif
