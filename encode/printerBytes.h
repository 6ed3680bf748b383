#ifndef VELKORA_ENCODE_PRINTERBYTES_H
#define VELKORA_ENCODE_PRINTERBYTES_H

#include <QtCore/QByteArray>

// The bytes this printer understands, written once for every encoder.
namespace velkora {

// ESC 'V' 0 72: print one dot line of 72 data bytes (576 dots).
const char rasterRowHead[] = {'\x1B', '\x56', '\x00', '\x48'};
const int rasterRowHeadSize = int(sizeof rasterRowHead);
const int dataAreaSize = 72;
const int rasterRowCommandSize = rasterRowHeadSize + dataAreaSize;

// Eight line breaks after a picture feed it out past the tear bar.
const int paperFeedChunks = 8;

inline QByteArray lineBreakChunk()
{
    QByteArray chunk;
    chunk.append('\r');
    chunk.append('\n');
    return chunk;
}

} // namespace velkora

#endif
