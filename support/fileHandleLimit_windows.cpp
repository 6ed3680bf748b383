#include "fileHandleLimit.h"

namespace velkora {

// Sockets, files and the rest are kernel handles, of which a process may hold about
// sixteen million: no count of connections comes near it. (The C runtime's own limit,
// _getmaxstdio(), bounds only its FILE streams, which serve does not use per
// connection.)
std::optional<FileHandleCount> fileHandleCount()
{
    return std::nullopt;
}

} // namespace velkora
