#ifndef VELKORA_CUPS_RASTERSOURCE_H
#define VELKORA_CUPS_RASTERSOURCE_H

// The bytes of a CUPS raster stream, from a file or standard input, read in large
// blocks and handed to the raster library through its read callback. The library says only "no header" at the
// end of the stream and at a header it refuses alike; what this source saw tells them
// apart.

#include <cups/raster.h>

#include <QtCore/QString>

namespace velkora {

class RasterSource
{
public:
    // Reads from fd, which stays open; name says where it comes from in messages.
    RasterSource(int fd, const QString &name);
    ~RasterSource();
    RasterSource(const RasterSource &) = delete;
    RasterSource &operator=(const RasterSource &) = delete;

    // Null when the stream does not start as a CUPS raster stream.
    cups_raster_t *raster() const { return stream; }
    const QString &name() const { return sourceName; }

    // Called when a page has been read to its last row.
    void markPageEnd();
    // True when the stream ended right after the last complete page: no byte came
    // since, and a read found the end. A stream that was compressed may have
    // brought a few bytes past that page along with its last rows: those are not seen.
    bool endedAtPageEnd() const;
    // The reason the last read failed, or an empty string.
    const QString &readError() const { return failure; }

private:
    static ssize_t readCallback(void *context, unsigned char *buffer, size_t length);
    // The next block of the file; false at its end, on a failure or a stop.
    bool fill();

    int fd;
    QString sourceName;
    cups_raster_t *stream = nullptr;
    unsigned long long bytesRead = 0;
    unsigned long long bytesAtPageEnd = 0;
    bool endSeen = false;
    // Bytes heldFrom to heldTo of block are read from the file and not yet handed on.
    QByteArray block;
    int heldFrom = 0;
    int heldTo = 0;
    QString failure;
};

} // namespace velkora

#endif
