/*
 * Points descriptor 2 at /dev/null while an object lives and restores it from a duplicate, so
 * writes that bypass stdio vanish too.
 */
#include "silencedStandardError.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace velkora {

SilencedStandardError::SilencedStandardError() : saved(dup(STDERR_FILENO))
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) {
        std::fflush(stderr);
        dup2(null, STDERR_FILENO);
    }
    if (null >= 0)
        ::close(null);
}

SilencedStandardError::~SilencedStandardError()
{
    if (saved < 0)
        return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    ::close(saved);
}

int unsilencedStandardError()
{
    // Made on the first call only, which must therefore come before silencing starts.
    static const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    return copy >= 0 ? copy : STDERR_FILENO;
}

} // namespace velkora
