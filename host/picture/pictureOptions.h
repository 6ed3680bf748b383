#ifndef VELKORA_HOST_PICTURE_PICTUREOPTIONS_H
#define VELKORA_HOST_PICTURE_PICTUREOPTIONS_H

// How a picture file is brought onto the printer's line.

#include "dithering.h"
#include "support/outcome.h"

#include <printerBytes.h>

#include <QtCore/QString>

#include <functional>

namespace velkora {

const int defaultMaxPixels = 100 * 1000 * 1000;

// Given the rows a picture prints, before any of them is decoded: a failure refuses it.
using PrintedRowsCheck = std::function<Outcome<Done>(qint64 rows)>;

struct PictureOptions
{
    QString file;
    // The name messages give it, where file is a copy (of a pipe, say); empty: file.
    QString name;
    // Widest the picture prints, in dots, from 8 to the printer's line.
    int width = dotsPerLine;
    // Scale a narrower picture up to width too.
    bool fit = false;
    // A narrower picture in the middle of the line, not at its start.
    bool center = false;
    Dithering dithering;
    // The most pixels the picture may have, as its file declares it and as it prints.
    qint64 maxPixels = defaultMaxPixels;
    // May be empty.
    PrintedRowsCheck checkRows;
};

} // namespace velkora

#endif
