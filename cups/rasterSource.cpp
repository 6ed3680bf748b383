#include "rasterSource.h"

#include "filterRun.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velkora {

namespace {

// The raster library reads an uncompressed stream a row at a time: 72 bytes a system
// call, most of the time of reading, were it not for this block.
const int readSize = 64 * 1024;

} // namespace

RasterSource::RasterSource(int fd, const QString &name) : fd(fd), sourceName(name), block(readSize, Qt::Uninitialized)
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
    if (source->heldFrom == source->heldTo && !source->fill())
        return source->failure.isEmpty() ? 0 : -1;
    const int count = int(std::min(length, size_t(source->heldTo - source->heldFrom)));
    std::memcpy(buffer, source->block.constData() + source->heldFrom, size_t(count));
    source->heldFrom += count;
    source->bytesRead += (unsigned long long)count;
    return count;
}

bool RasterSource::fill()
{
    ssize_t count;
    do {
        // A stop ends the stream here: the pages read so far are all there is.
        if (stopRequested())
            return false;
        count = ::read(fd, block.data(), size_t(block.size()));
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        failure = QString::fromLocal8Bit(std::strerror(errno));
    else if (count == 0)
        endSeen = true;
    heldFrom = 0;
    heldTo = int(std::max(count, ssize_t(0)));
    return count > 0;
}

} // namespace velkora
