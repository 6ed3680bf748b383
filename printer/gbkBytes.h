#ifndef VELKORA_PRINTER_GBKBYTES_H
#define VELKORA_PRINTER_GBKBYTES_H

// The GBK the printer reads its text in: the toolkit's codec, which the plug-in encodes
// with and the hosts measure and decode with, and where a character's bytes begin and
// end in what it wrote. QtCore and its codecs only: the module builds it on every line.

#include <QtCore/qglobal.h>
#if QT_VERSION >= 0x060000
#  include <QtCore5Compat/QTextCodec> // the codecs left the core library in Qt 6
#else
#  include <QtCore/QTextCodec>
#endif

namespace velkora {
// Null where the toolkit has none (Qt 4 without its Chinese codecs plug-in). Looked up
// each time: a host may register or replace codecs while it runs.
inline const QTextCodec *gbkCodec()
{
    return QTextCodec::codecForName("GBK");
}

// Fed a text's bytes in order, tells each byte's place in its character: a lead byte (81
// to FE) and the byte after it are one character, and a digit there (30 to 39) makes it
// one of four bytes, the form GB 18030 adds; every other byte is a character of its own.
class GbkCharacters
{
public:
    enum class Place { single, lead, inside };

    Place next(uchar byte)
    {
        if (secondByteNext) {
            secondByteNext = false;
            bytesToCome = byte >= 0x30 && byte <= 0x39 ? 2 : 0;
            return Place::inside;
        }
        if (bytesToCome > 0) {
            --bytesToCome;
            return Place::inside;
        }
        secondByteNext = byte >= 0x81 && byte <= 0xFE;
        return secondByteNext ? Place::lead : Place::single;
    }

    // Whether the next byte starts a character.
    bool betweenCharacters() const { return !secondByteNext && bytesToCome == 0; }

private:
    bool secondByteNext = false;
    int bytesToCome = 0;
};

} // namespace velkora

#endif
