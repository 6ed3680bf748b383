#include "listEntries.h"

#include "pluginLoader.h"

namespace velkora {

Failure listEntries(const QString &pluginPath, QTextStream &out)
{
    PluginLoader plugin;
    if (const Failure failure = plugin.load(pluginPath))
        return failure;
    QStringList missing;
    for (const QString &name : PluginLoader::entryNames()) {
        if (plugin.hasEntry(name))
            out << name << '\n';
        else
            missing.append(name);
    }
    out.flush();
    if (!missing.isEmpty())
        return Failure(ExitStatus::plugin, QStringLiteral("the plug-in %1 lacks %2").arg(pluginPath, missing.join(QStringLiteral(", "))));
    return Failure();
}

} // namespace velkora
