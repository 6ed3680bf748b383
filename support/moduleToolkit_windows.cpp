#include "moduleToolkit.h"

#include <QtCore/QFileInfo>

#include <windows.h>

namespace velkora {

QString missingLibrary(const QString &modulePath)
{
    const QString folder = QFileInfo(modulePath).absolutePath();
    for (const QString &library : neededLibraries(modulePath)) {
        const auto *wide = reinterpret_cast<const wchar_t *>(library.utf16());
        // The application's folder, the system's folders and PATH, as the loader looks.
        if (GetModuleHandleW(wide) || QFileInfo::exists(folder + QLatin1Char('/') + library)
            || SearchPathW(nullptr, wide, nullptr, 0, nullptr, nullptr) > 0)
            continue;
        return library;
    }
    return QString();
}

} // namespace velkora
