/*
 * Makes folders, moves files and ties handles to runtime descriptors, turning paths to backslashes
 * first.
 */
#include "fileNaming.h"

#include "systemError.h"

#include <QtCore/QDir>

#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace velkora {

namespace {

// Points into the string's own buffer, so the string must outlive the call that uses it; a
// temporary lasts to the end of the full expression.
const wchar_t *native(const QString &nativePath)
{
    return reinterpret_cast<const wchar_t *>(nativePath.utf16());
}

} // namespace

bool makeOneFolder(const QString &path)
{
    if (CreateDirectoryW(native(QDir::toNativeSeparators(path)), nullptr))
        return true;
    const DWORD error = GetLastError();
    // Callers read errno, which the Windows call leaves alone; what is neither a taken name nor a
    // missing parent becomes EACCES.
    errno = error == ERROR_ALREADY_EXISTS ? EEXIST : error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return false;
}

// Without MOVEFILE_REPLACE_EXISTING a name already there fails the move.
QString renameWithoutReplacing(const QString &from, const QString &to)
{
    if (MoveFileExW(native(QDir::toNativeSeparators(from)), native(QDir::toNativeSeparators(to)), 0))
        return QString();
    return lastSystemError();
}

int runtimeDescriptor(NativeHandle handle)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    // The caller has given the handle away, so it is closed here when no descriptor took it.
    if (descriptor < 0)
        CloseHandle(handle);
    return descriptor;
}

NativeHandle handleOf(int descriptor)
{
    return reinterpret_cast<NativeHandle>(_get_osfhandle(descriptor));
}

} // namespace velkora
