#ifndef VELKORA_TESTS_JOBCASEDATA_H
#define VELKORA_TESTS_JOBCASEDATA_H

// The shared job cases as the toolkit objects a host passes and gets back.

#include "jobCases.h"
#include "qtLineSwitches.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QImage>

#include <cstring>

namespace jobcases {

inline QByteArray bytesFromHex(const std::string &hex)
{
    return QByteArray::fromHex(QByteArray(hex.data(), int(hex.size())));
}

inline QStringList lineList(const TextCase &c)
{
    QStringList lines;
    for (const std::u16string &line : c.lines)
        lines.append(qtlines::fromUtf16(line));
    return lines;
}

inline QVector<QByteArray> expectedSendList(const TextCase &c)
{
    QVector<QByteArray> sendList;
    for (const std::string &chunk : c.chunks)
        sendList.append(bytesFromHex(chunk));
    return sendList;
}

inline QImage image(const ImageCase &c)
{
    if (c.imageWidth == 0 || c.imageHeight == 0)
        return QImage();
    QImage picture(c.imageWidth, c.imageHeight, QImage::Format_Mono);
    std::memset(picture.bits(), c.fill, qtlines::imageBytes(picture));
    for (size_t y = 0; y < c.scanLines.size(); ++y) {
        const QByteArray line = bytesFromHex(c.scanLines[y]);
        std::memcpy(picture.scanLine(int(y)), line.constData(), size_t(line.size()));
    }
    return picture;
}

inline QByteArray rasterRowCommand(const QByteArray &dataTail)
{
    QByteArray command("\x1B\x56\x00\x48", 4);
    command.append(QByteArray(72 - dataTail.size(), '\0'));
    command.append(dataTail);
    return command;
}

inline QVector<QByteArray> expectedSendList(const ImageCase &c)
{
    QVector<QByteArray> sendList;
    for (const std::string &tail : c.dataTails)
        sendList.append(rasterRowCommand(bytesFromHex(tail)));
    for (int i = 0; i < 8; ++i)
        sendList.append(QByteArray("\r\n"));
    return sendList;
}

} // namespace jobcases

#endif
