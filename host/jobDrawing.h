#ifndef VELKORA_HOST_JOBDRAWING_H
#define VELKORA_HOST_JOBDRAWING_H

// A job file drawn into a PNG file as the paper it gives, in bands of rows: the job is
// read twice (once to measure, once to draw) and never held whole, nor is the drawing.

#include "failure.h"

#include <jobReader.h>
#include <paperRenderer.h>

#include <functional>

namespace velkora {

struct JobDrawingOptions
{
    PaperLook look;
    // The tallest drawing: by default the most that common PNG readers open.
    qint64 maxRows = 1000000;
    // Each warning as the job is read; may be empty.
    std::function<void(const DecodeWarning &)> warning;
};

// pngPath "-" is standard output. A job that cannot be read or drawn is an input
// failure whose sentence does not name the job; a PNG not written, an output failure.
Failure drawJobFile(const QString &jobPath, const QString &pngPath, const JobDrawingOptions &options);

} // namespace velkora

#endif
