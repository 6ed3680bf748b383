#include "rasterSource.h"

#include "stopSignal.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velkora {

RasterSource::RasterSource(int fd, const QString &name) : fd(fd), sourceName(name)
{
    stream = cupsRasterOpenIO(readCallback, this, CUPS_RASTER_READ);
    bytesAtPageEnd = bytesRead;
}

RasterSource::~RasterSource()
{
    if (stream)
        cupsRasterClose(stream);
}

void RasterSource::markPageEnd()
{
    bytesAtPageEnd = bytesRead;
}

bool RasterSource::endedAtPageEnd() const
{
    return endSeen && failure.isEmpty() && bytesRead == bytesAtPageEnd;
}

ssize_t RasterSource::readCallback(void *context, unsigned char *buffer, size_t length)
{
    RasterSource *source = static_cast<RasterSource *>(context);
    ssize_t count;
    do {
        // A stop ends the stream here: the pages read so far are all there is.
        if (stopRequested())
            return 0;
        count = ::read(source->fd, buffer, length);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        source->failure = QString::fromLocal8Bit(std::strerror(errno));
    else if (count == 0)
        source->endSeen = true;
    else
        source->bytesRead += (unsigned long long)count;
    return count;
}

} // namespace velkora
