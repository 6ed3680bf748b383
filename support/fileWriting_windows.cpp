#include "fileWriting.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <io.h>

namespace velkora {

QString writeAll(int descriptor, const char *data, qint64 size, qint64 &written)
{
    for (qint64 left = size; left > 0;) {
        const int taken = _write(descriptor, data + (size - left), unsigned(qMin<qint64>(left, INT_MAX)));
        if (taken < 0)
            return writeErrorText(errno);
        // The runtime reports a full disk as a write of nothing.
        if (taken == 0)
            return QString::fromLocal8Bit(std::strerror(ENOSPC));
        left -= taken;
        written += taken;
    }
    return QString();
}

// FlushFileBuffers, through the runtime's descriptor.
QString syncToDisk(int descriptor)
{
    return _commit(descriptor) == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace velkora
