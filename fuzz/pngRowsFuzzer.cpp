// velkora-print's PNG reading on any bytes: the file read by PngReader as the image
// command reads it (an 8-bit, non-interlaced picture's rows from its chunks by PngRows,
// any other through libpng), and again with every row through libpng. Both must open
// it alike, give the same size, finish it or refuse it alike, and a picture both finish
// must have the same lightness in every pixel. The input is the file as it is; the
// seeds are small PNGs of each kind libpng wrote, and some put together chunk by chunk.

#include "fuzzCheck.h"

#include "pngReader.h"

#include <QtCore/QString>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

using velkora::PngReader;

// A larger picture's header is all that is looked at, as --max-pixels stops a job.
const qint64 mostPixels = 1 << 18;

struct Reading
{
    bool complete = false;
    std::vector<uchar> pixels;
};

Reading readAll(PngReader &png)
{
    Reading reading;
    if (!png.begin())
        return reading;
    const size_t width = size_t(png.width());
    reading.pixels.resize(width * size_t(png.height()));
    reading.complete = true;
    for (int y = 0; y < png.height() && reading.complete; ++y)
        reading.complete = png.readNext(reading.pixels.data() + size_t(y) * width);
    FUZZ_CHECK(reading.complete || !png.error().isEmpty());
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int fd = ::memfd_create("png", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, data, size) == ssize_t(size));
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    {
        PngReader fast(path);
        PngReader libpng(path, PngReader::ByLibpng);
        FUZZ_CHECK(fast.opening() == libpng.opening());
        FUZZ_CHECK(fast.size() == libpng.size());
        if (fast.opening() == PngReader::Opened && qint64(fast.width()) * fast.height() <= mostPixels) {
            const Reading fromChunks = readAll(fast);
            const Reading byLibpng = readAll(libpng);
            FUZZ_CHECK(fromChunks.complete == byLibpng.complete);
            if (fromChunks.complete)
                FUZZ_CHECK(fromChunks.pixels == byLibpng.pixels);
        }
    }
    ::close(fd);
    return 0;
}
