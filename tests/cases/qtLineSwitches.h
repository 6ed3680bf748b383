#ifndef VELKORA_TESTS_QTLINESWITCHES_H
#define VELKORA_TESTS_QTLINESWITCHES_H

// What the tests need of the toolkit that its 4, 5 and 6 lines spell differently, so one
// test source serves every line.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstddef>
#include <string>

namespace qtlines {

inline QString fromUtf16(const std::u16string &text)
{
#if QT_VERSION < 0x050000
    return QString::fromUtf16(reinterpret_cast<const ushort *>(text.data()), int(text.size()));
#else
    return QString::fromUtf16(text.data(), int(text.size()));
#endif
}

inline std::size_t imageBytes(const QImage &image)
{
#if QT_VERSION < 0x050a00
    return std::size_t(image.byteCount());
#else
    return std::size_t(image.sizeInBytes());
#endif
}

// An image format of one byte a pixel.
inline QImage::Format bytePerPixelFormat()
{
#if QT_VERSION < 0x050500
    return QImage::Format_Indexed8;
#else
    return QImage::Format_Grayscale8;
#endif
}

// Hex digits, two a byte, a space between bytes.
inline QByteArray spacedHex(const QByteArray &bytes)
{
    QByteArray hex;
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            hex += ' ';
        hex += bytes.mid(i, 1).toHex();
    }
    return hex;
}

} // namespace qtlines

#endif
