#ifndef VELKORA_PRINTER_PRINTERBYTES_H
#define VELKORA_PRINTER_PRINTERBYTES_H

#include <QtCore/QByteArray>

// The bytes this printer understands and the width of its head, written once for the
// module, the printer's reading of a job, the hosts and the CUPS filter. QtCore only, no
// layout: the module builds it on every Qt line.
namespace velkora {

const char escape = '\x1B';
const char carriageReturn = '\r';
const char lineFeed = '\n';

// ESC 'V' 0 72: print one dot line of 72 data bytes (576 dots).
const char rasterRowHead[] = {escape, '\x56', '\x00', '\x48'};
const int rasterRowHeadSize = int(sizeof rasterRowHead);
const int dataAreaSize = 72;
const int rasterRowCommandSize = rasterRowHeadSize + dataAreaSize;
const int dotsPerLine = dataAreaSize * 8;

// The head's pitch, as it is built: eight dots to the millimetre, along the paper as
// across it.
const int dotsPerMillimetre = 8;
const int dotsPerMetre = dotsPerMillimetre * 1000;
// IPP, PPDs and raster headers carry a pitch as whole dots an inch: 203.2 taken down to 203.
const int dotsPerInch = dotsPerMillimetre * 254 / 10;

// Eight line breaks after a picture feed it out past the tear bar.
const int paperFeedChunks = 8;

inline QByteArray lineBreakChunk()
{
    QByteArray chunk;
    chunk.append(carriageReturn);
    chunk.append(lineFeed);
    return chunk;
}

} // namespace velkora

#endif
