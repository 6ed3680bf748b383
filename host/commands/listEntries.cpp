#include "commands.h"

#include "pluginLoader.h"

namespace velkora {

Outcome<Done> listEntries(const QString &pluginPath, QTextStream &out)
{
    PluginLoader plugin;
    const Outcome<Done> loaded = plugin.load(pluginPath);
    if (loaded.failed())
        return loaded;
    QStringList missing;
    for (const QString &name : PluginLoader::entryNames()) {
        if (plugin.hasEntry(name))
            out << name << '\n';
        else
            missing.append(name);
    }
    out.flush();
    if (!missing.isEmpty())
        return Failure(ExitStatus::Plugin,
                       QStringLiteral("the plug-in %1 lacks %2").arg(pluginPath, missing.join(QStringLiteral(", "))));
    return done;
}

} // namespace velkora
