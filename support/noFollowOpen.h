#ifndef VELKORA_SUPPORT_NOFOLLOWOPEN_H
#define VELKORA_SUPPORT_NOFOLLOWOPEN_H

// A file in a folder others may write to, opened without following a link put in its
// place: O_NOFOLLOW on POSIX; on Windows the link itself is opened
// (FILE_FLAG_OPEN_REPARSE_POINT) and refused. The build takes noFollowOpen_posix.cpp
// or noFollowOpen_windows.cpp.

#include "nativeHandle.h"

#include <QtCore/QString>

namespace velkora {

enum class NoFollowOpening {
    // An existing file, to read, without waiting on a pipe or a device.
    readExisting,
    // A file made here and now, to write; one of the name already there is not touched.
    createNew
};

// The handle, or invalidNativeHandle() with errno telling why in POSIX's terms on both
// systems: ENOENT for nothing there, EEXIST for a name taken, ELOOP for a link.
NativeHandle openWithoutFollowing(const QString &path, NoFollowOpening how);

} // namespace velkora

#endif
