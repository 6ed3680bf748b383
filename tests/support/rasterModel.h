#ifndef VELKORA_TESTS_RASTERMODEL_H
#define VELKORA_TESTS_RASTERMODEL_H

// The raster job and the 180° turn written out pixel by pixel, as the printer's
// reference reads them: slow and plain, to hold the real encoders against.

#include "rasterCommands.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>
#include <QtGui/QImage>

namespace model {

inline int reverseBits(int byte)
{
    int reversed = 0;
    for (int k = 0; k < 8; ++k)
        if (byte & (1 << (7 - k)))
            reversed |= 1 << k;
    return reversed;
}

inline QByteArray turn180(const QByteArray &source, int rows, int bytesPerRow)
{
    QByteArray turned;
    if (rows <= 0 || bytesPerRow <= 0)
        return turned;
    const int n = rows * bytesPerRow;
    for (int m = 0; m < n; ++m)
        turned.append(char(reverseBits(uchar(source.at(n - 1 - m)))));
    return turned;
}

// Image byte x of line y, or 0xFF (blank paper) where the image has none.
inline uchar imageByte(const QImage &image, int y, int x)
{
    if (y >= image.height() || x >= image.bytesPerLine())
        return 0xFF;
    return image.constScanLine(y)[x];
}

inline QVector<QByteArray> rasterJob(const QImage &image, int rows, int width)
{
    const int bytesPerRow = width / 8;
    QByteArray inverted;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < bytesPerRow; ++x)
            inverted.append(char(~imageByte(image, y, x)));
    const QByteArray turned = turn180(inverted, rows, bytesPerRow);
    QVector<QByteArray> sendList;
    for (int r = 0; r < rows; ++r) {
        QByteArray command = rasterCommands::head();
        for (int i = qMax(bytesPerRow, 0); i < rasterCommands::dataBytes; ++i)
            command.append('\0');
        for (int x = 0; x < bytesPerRow && command.size() < rasterCommands::commandBytes; ++x)
            command.append(turned.at(r * bytesPerRow + x));
        sendList.append(command);
    }
    for (int i = 0; i < rasterCommands::feedLines; ++i)
        sendList.append(rasterCommands::lineBreak());
    return sendList;
}

} // namespace model

#endif
