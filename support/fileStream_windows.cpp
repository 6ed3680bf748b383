/*
 * Opens a file by its UTF-16 name, which QString already holds in wchar_t's size here.
 */
#include "fileStream.h"

#include <QtCore/QDir>

#include <wchar.h>

namespace velkora {

std::FILE *openForReading(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    return _wfopen(reinterpret_cast<const wchar_t *>(native.utf16()), L"rb");
}

} // namespace velkora
