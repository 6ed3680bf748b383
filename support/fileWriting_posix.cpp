#include "fileWriting.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace velkora {

QString writeAll(int descriptor, const char *data, qint64 size, qint64 &written)
{
    for (qint64 left = size; left > 0;) {
        const ssize_t taken = ::write(descriptor, data + (size - left), size_t(left));
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0)
            return writeErrorText(errno);
        left -= taken;
        written += taken;
    }
    return QString();
}

QString syncToDisk(int descriptor)
{
    return ::fsync(descriptor) == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace velkora
