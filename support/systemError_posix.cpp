/*
 * Turns errno, or a given error number, into strerror's text as a QString.
 */
#include "systemError.h"

#include <cerrno>
#include <cstring>

namespace velkora {

QString lastSystemError()
{
    return systemErrorText(errno);
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace velkora
