/*
 * Opens a path on Windows without following a reparse point in its last component, and leaves the
 * reason for a failure in errno, as the POSIX calls do. The attributes are read from the handle
 * already open, so no rename between check and use can change what was checked.
 */
#include "noFollowOpen.h"

#include "uniqueFd.h"

#include <QtCore/QDir>

#include <cerrno>

#include <windows.h>

namespace velkora {

namespace {

int errnoFor(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

} // namespace

NativeHandle openWithoutFollowing(const QString &path, NoFollowOpening how)
{
    const QString native = QDir::toNativeSeparators(path);
    const bool create = how == NoFollowOpening::createNew;
    // The flag opens a link itself and not its target, so the attributes read below are the link's
    // own. CREATE_NEW fails on a name already taken, which becomes EEXIST.
    UniqueFd file(CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), create ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              create ? CREATE_NEW : OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.isValid()) {
        errno = errnoFor(GetLastError());
        return invalidNativeHandle();
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) {
        errno = errnoFor(GetLastError());
        return invalidNativeHandle();
    }
    // ELOOP is what O_NOFOLLOW gives for a symbolic link; here junctions and other reparse points
    // get it too.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        errno = ELOOP;
        return invalidNativeHandle();
    }
    return file.release();
}

} // namespace velkora
