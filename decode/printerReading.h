#ifndef VELKORA_DECODE_PRINTERREADING_H
#define VELKORA_DECODE_PRINTERREADING_H

// The bytes as the printer reads them. Written here on their own, apart from the
// encoders, so that a test can hold the two readings against each other.
namespace velkora {
namespace printer {

const unsigned char escape = 0x1B;
const unsigned char carriageReturn = 0x0D;
const unsigned char lineFeed = 0x0A;

// ESC 'V' 0 72, then 72 data bytes: one dot line.
const unsigned char rasterRowHead[] = {0x1B, 0x56, 0x00, 0x48};
const int rasterRowHeadSize = 4;
const int dotLineBytes = 72;
const int dotsPerLine = dotLineBytes * 8;

// Text is set in cells of 12 x 24 dots; a character of two or more GBK bytes takes two.
const int cellWidth = 12;
const int cellHeight = 24;
const int cellsPerLine = dotsPerLine / cellWidth;

} // namespace printer
} // namespace velkora

#endif
