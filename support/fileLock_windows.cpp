/*
 * Locks from offset 0, given by the zeroed OVERLAPPED, over the greatest length, so bytes added
 * later are covered too.
 */
#include "fileLock.h"

#include <windows.h>

namespace velkora {

FileLock lockExclusiveNow(NativeHandle file)
{
    OVERLAPPED whole = {};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
        return FileLock::locked;
    return GetLastError() == ERROR_LOCK_VIOLATION ? FileLock::heldElsewhere : FileLock::failed;
}

} // namespace velkora
