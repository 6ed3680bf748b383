#ifndef VELKORA_ENCODE_EIGHTBITSTRINGS_H
#define VELKORA_ENCODE_EIGHTBITSTRINGS_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The toolkit's process-wide conversion of 8-bit strings. On the Qt 4 line it goes
// through the codec a host may install with QTextCodec::setCodecForCStrings; Qt 5
// always converts as Latin-1, one character per byte.
namespace velkora {

inline QByteArray toEightBit(const QString &text)
{
#if QT_VERSION < 0x050000
    return text.toAscii();
#else
    return text.toLatin1();
#endif
}

// The bytes decoded to a string and encoded back.
inline QByteArray eightBitRoundTrip(QByteArray bytes)
{
#if QT_VERSION < 0x050000
    return QString::fromAscii(bytes.constData(), bytes.size()).toAscii();
#else
    // Latin-1 maps every byte to itself and back.
    return bytes;
#endif
}

} // namespace velkora

#endif
