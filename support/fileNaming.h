#ifndef VELKORA_SUPPORT_FILENAMING_H
#define VELKORA_SUPPORT_FILENAMING_H

// Names in a folder others may write to: a folder made, a file renamed without ever
// replacing one, and the C runtime's descriptor for an open handle (the handle itself
// on POSIX), which the toolkit's files and the file-writing seam take. The build takes
// fileNaming_posix.cpp or fileNaming_windows.cpp.

#include "nativeHandle.h"

#include <QtCore/QString>

namespace velkora {

// One folder, its parent there already; false with errno set, EEXIST for a name taken.
bool makeOneFolder(const QString &path);
// The system's reason, or an empty string.
QString renameWithoutReplacing(const QString &from, const QString &to);
// Takes the handle over: closing the descriptor closes it. -1, the handle closed, on a
// failure.
int runtimeDescriptor(NativeHandle handle);
// The handle under a runtime descriptor, which still owns it.
NativeHandle handleOf(int descriptor);

} // namespace velkora

#endif
