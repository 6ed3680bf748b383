/*
 * Swaps the C runtime's descriptor 2 for NUL while an object lives, then restores it from the
 * duplicate.
 */
#include "silencedStandardError.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace velkora {

namespace {

const int standardError = 2;

} // namespace

SilencedStandardError::SilencedStandardError() : saved(_dup(standardError))
{
    const int null = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    // Without a duplicate to return to, standard error stays as it is.
    if (saved >= 0 && null >= 0) {
        std::fflush(stderr);
        _dup2(null, standardError);
    }
    if (null >= 0)
        _close(null);
}

SilencedStandardError::~SilencedStandardError()
{
    if (saved < 0)
        return;
    // Text buffered while silenced must go to NUL before the descriptor is restored.
    std::fflush(stderr);
    _dup2(saved, standardError);
    _close(saved);
}

int unsilencedStandardError()
{
    static const int copy = _dup(standardError);
    return copy >= 0 ? copy : standardError;
}

} // namespace velkora
