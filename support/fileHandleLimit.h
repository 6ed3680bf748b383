#ifndef VELKORA_SUPPORT_FILEHANDLELIMIT_H
#define VELKORA_SUPPORT_FILEHANDLELIMIT_H

// How many files the process may hold open, and how many it holds: serve takes no more
// connections at once than leave room for the files each needs. The build takes
// fileHandleLimit_posix.cpp or fileHandleLimit_windows.cpp.

#include <optional>

namespace velkora {

struct FileHandleCount
{
    // The limit (ulimit -n on POSIX).
    long limit = 0;
    // Those open now; -1 where the system cannot tell.
    int open = -1;
};

// None where the system sets no limit, or none it can tell.
std::optional<FileHandleCount> fileHandleCount();

} // namespace velkora

#endif
