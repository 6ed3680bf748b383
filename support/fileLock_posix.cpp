/*
 * Tries flock() once without blocking, and tells a lock held through another opening from a real
 * failure.
 */
#include "fileLock.h"

#include <cerrno>

#include <sys/file.h>

namespace velkora {

FileLock lockExclusiveNow(NativeHandle file)
{
    if (::flock(file, LOCK_EX | LOCK_NB) == 0)
        return FileLock::locked;
    return errno == EWOULDBLOCK ? FileLock::heldElsewhere : FileLock::failed;
}

} // namespace velkora
