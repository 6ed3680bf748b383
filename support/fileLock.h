#ifndef VELKORA_SUPPORT_FILELOCK_H
#define VELKORA_SUPPORT_FILELOCK_H

// A lock on a whole open file, held until the file closes, by which serve tells a file
// a live server is writing from one a killed server left: flock() on POSIX,
// LockFileEx() on Windows (where the lock also keeps other openers from the file's
// bytes, which no reader of a file being written wants anyway). The build takes
// fileLock_posix.cpp or fileLock_windows.cpp.

#include "nativeHandle.h"

namespace velkora {

enum class FileLock { locked, heldElsewhere, failed };

// Never waits.
FileLock lockExclusiveNow(NativeHandle file);

} // namespace velkora

#endif
