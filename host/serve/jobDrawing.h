#ifndef VELKORA_HOST_SERVE_JOBDRAWING_H
#define VELKORA_HOST_SERVE_JOBDRAWING_H

// A saved job drawn as the paper leaves the printer, as a PNG.

#include "support/outcome.h"

#include <QtCore/QStringList>

namespace velkora {

struct JobDrawing
{
    Outcome<Done> drawn = done;
    // Bytes the printer would not understand; velkora-print preview --text lists them.
    int warnings = 0;
    // The first few of them, each "at byte N: what".
    QStringList firstWarnings;
};

// How many warnings a drawing keeps in words; the rest are counted.
const int keptWarnings = 5;

// Drawn in bands, as preview draws, so that one long job does not take the server's memory.
JobDrawing drawSavedJob(const QString &job, const QString &png);

} // namespace velkora

#endif
