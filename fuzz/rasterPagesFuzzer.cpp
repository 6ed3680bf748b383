// The CUPS filter's reading of a raster stream on any bytes: each page header checked
// as rastertovelkora9 checks it, each page it accepts read into the plug-in's head
// rows, the pages in turn until the stream ends or one is refused. The input is the
// stream as it is; the seeds are streams the raster library wrote (uncompressed,
// compressed, PWG; K, W and SW; pages narrower and wider than the head).
//
// A second reader of the same bytes, with the raster library's own calls, gives the
// page rows, and every head row is held to them dot by dot: the page's middle 576 dots
// on the middle of the head, ink a clear bit, everything else blank paper.

#include "fuzzCheck.h"

#include "pageImage.h"
#include "rasterSource.h"
#include "paperRoll.h"

#include <QtCore/QByteArray>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const int headDots = 576;
const int headRowBytes = headDots / 8;

// A file of the input's bytes, read from its start.
int inputFile(const uint8_t *data, size_t size)
{
    const int fd = ::memfd_create("raster", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, data, size) == ssize_t(size));
    FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0);
    return fd;
}

bool bitIsSet(const uchar *row, int dot)
{
    return row[dot / 8] & (0x80 >> (dot % 8));
}

bool headDotIsInk(const QByteArray &pageRow, const velkora::PageFormat &format, int headDot)
{
    const int x = format.width >= headDots ? headDot + (format.width - headDots) / 2
                                           : headDot - (headDots - format.width) / 2;
    return x >= 0 && x < format.width
           && bitIsSet(reinterpret_cast<const uchar *>(pageRow.constData()), x) == format.setBitIsInk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int filterFd = inputFile(data, size);
    const int modelFd = inputFile(data, size);
    {
        velkora::RasterSource filter(filterFd, QStringLiteral("fuzz input"));
        velkora::RasterSource model(modelFd, QStringLiteral("fuzz input"));
        FUZZ_CHECK((filter.raster() == nullptr) == (model.raster() == nullptr));
        cups_page_header2_t header, modelHeader;
        for (int page = 1; filter.raster() && cupsRasterReadHeader2(filter.raster(), &header); ++page) {
            FUZZ_CHECK(cupsRasterReadHeader2(model.raster(), &modelHeader));
            const velkora::Outcome<velkora::PageFormat> format = velkora::checkPageFormat(header, page);
            if (format.failed()) {
                FUZZ_CHECK(!format.failure().message().isEmpty());
                break;
            }
            const velkora::PageFormat &f = format.value();
            FUZZ_CHECK(f.width >= 1 && f.width <= velkora::rollDots);
            FUZZ_CHECK(f.height >= 1 && f.height <= velkora::longestPageRows);
            const velkora::Outcome<QByteArray> rows = velkora::readHeadRows(filter.raster(), f, page);
            QByteArray pageRow(f.bytesPerLine, '\0');
            int modelRows = 0;
            while (modelRows < f.height
                   && cupsRasterReadPixels(model.raster(), reinterpret_cast<uchar *>(pageRow.data()),
                                           unsigned(f.bytesPerLine))
                          == unsigned(f.bytesPerLine)) {
                if (!rows.failed()) {
                    const uchar *headRow = reinterpret_cast<const uchar *>(rows.value().constData())
                                           + modelRows * headRowBytes;
                    for (int dot = 0; dot < headDots; ++dot)
                        FUZZ_CHECK(bitIsSet(headRow, dot) != headDotIsInk(pageRow, f, dot));
                }
                ++modelRows;
            }
            if (rows.failed()) {
                FUZZ_CHECK(modelRows < f.height);
                FUZZ_CHECK(rows.failure().message().contains(QStringLiteral("cut short")));
                break;
            }
            FUZZ_CHECK(modelRows == f.height);
            FUZZ_CHECK(rows.value().size() == f.height * headRowBytes);
        }
    }
    ::close(filterFd);
    ::close(modelFd);
    return 0;
}
