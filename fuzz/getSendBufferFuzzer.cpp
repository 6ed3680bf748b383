// GetSendBuffer on whatever image, rows and width the input picks, a null image and
// negative or oversized counts included, held byte for byte to the raster job's rules.
// The input, little-endian:
//   byte 0       image format, an index into imageFormats; 0 gives a null image
//   bytes 1-2    image width in pixels, reduced to at most maxImageWidth
//   bytes 3-4    image height, reduced to at most maxImageHeight
//   bytes 5-8    rows, signed; a value above maxRows is reduced to at most maxRows
//   bytes 9-12   width, signed, as given
//   byte 13      chunks the send list holds before the call, 0 to 3
//   the rest     the image's bytes, scan-line padding included, repeated to fill it

#include "fuzzCheck.h"
#include "fuzzInput.h"
#include "fuzzedPlugin.h"

#include "printerBytes.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>
#include <QtGui/QImage>

#include <iterator>

namespace {

const QImage::Format imageFormats[] = {
    QImage::Format_Invalid,  QImage::Format_Mono,       QImage::Format_MonoLSB,
    QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_RGB16,
    QImage::Format_RGB888,   QImage::Format_RGB32,      QImage::Format_ARGB32,
};

// Wider than the 576 dots of a printer line in every format, and a few rows more than
// an image of this height holds, so that the counts run past the image both ways.
const int maxImageWidth = 700;
const int maxImageHeight = 64;
const int maxRows = 256;

using velkora::dataAreaSize;

QImage fuzzedImage(QImage::Format format, int width, int height, FuzzInput &input)
{
    if (format == QImage::Format_Invalid)
        return QImage();
    QImage image(width, height, format);
    if (image.isNull())
        return image;
    uchar *bits = image.bits();
    const size_t size = size_t(image.sizeInBytes());
    const uint8_t *pixels = input.position();
    const size_t available = input.remaining();
    for (size_t i = 0; i < size; ++i)
        bits[i] = available ? pixels[i % available] : 0;
    return image;
}

uchar reversedBits(uchar byte)
{
    uchar reversed = 0;
    for (int k = 0; k < 8; ++k)
        if (byte & (1 << k))
            reversed |= uchar(0x80 >> k);
    return reversed;
}

// Byte x of scan line y, inverted; 0x00, blank paper, where the image has no such byte.
uchar invertedImageByte(const QImage &image, int y, int x)
{
    if (image.isNull() || y >= image.height() || x >= image.bytesPerLine())
        return 0x00;
    return uchar(~image.constScanLine(y)[x]);
}

// Command r carries image line rows - 1 - r turned end to end: its byte bytesPerRow - 1
// first, bits reversed, at most the 72 the data area holds, at the area's end.
QByteArray expectedCommand(const QImage &image, int rows, int bytesPerRow, int r)
{
    QByteArray command(velkora::rasterRowHead, velkora::rasterRowHeadSize);
    command.append(QByteArray(dataAreaSize, '\0'));
    const int sent = qBound(0, bytesPerRow, dataAreaSize);
    for (int i = 0; i < sent; ++i)
        command[command.size() - sent + i] =
            char(reversedBits(invertedImageByte(image, rows - 1 - r, bytesPerRow - 1 - i)));
    return command;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzedPlugin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QImage::Format format = imageFormats[input.byte() % std::size(imageFormats)];
    const int imageWidth = input.uint16() % (maxImageWidth + 1);
    const int imageHeight = input.uint16() % (maxImageHeight + 1);
    int rows = input.int32();
    if (rows > maxRows)
        rows %= maxRows + 1;
    const int width = input.int32();
    const int earlierChunks = input.byte() % 4;
    QImage image = fuzzedImage(format, imageWidth, imageHeight, input);

    const QImage picture = image;
    QVector<QByteArray> sendList(earlierChunks, QByteArray("earlier"));
    const QVector<QByteArray> copyOfSendList = sendList;
    FUZZ_CHECK(fuzzedPlugin().getSendBuffer(image, sendList, rows, width) == 1);

    FUZZ_CHECK(image == picture);
    FUZZ_CHECK(copyOfSendList == QVector<QByteArray>(earlierChunks, QByteArray("earlier")));
    const int commands = qMax(rows, 0);
    FUZZ_CHECK(sendList.size() == commands + velkora::paperFeedChunks);
    for (int r = 0; r < commands; ++r)
        FUZZ_CHECK(sendList.at(r) == expectedCommand(image, rows, width / 8, r));
    for (int i = commands; i < sendList.size(); ++i)
        FUZZ_CHECK(sendList.at(i) == velkora::lineBreakChunk());
    return 0;
}
