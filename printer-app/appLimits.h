#ifndef VELKORA_PRINTERAPP_APPLIMITS_H
#define VELKORA_PRINTERAPP_APPLIMITS_H

// What a job may ask of the printer, as velkora-print holds its own jobs to it, with
// the same defaults; set with the server's -o options.

#include "support/outcome.h"

#include <cups/cups.h>

#include <QtCore/QtGlobal>

namespace velkora {

struct AppLimits
{
    // -o max-pixels=N: a picture's pixels, as its file declares them and as it prints.
    qint64 maxPixels = 100 * 1000 * 1000;
    // -o max-length=METRES: the paper one job takes.
    double maxPaperMetres = 10;
    // -o max-line-bytes=N: a text line, read and as it prints.
    int maxLineBytes = 1 << 20;
    // -o write-timeout=SECONDS: how long a network printer may take no data before its
    // job fails, as velkora-print's --write-timeout.
    int writeTimeoutMs = 30000;
};

Outcome<AppLimits> appLimitsFrom(int optionCount, cups_option_t *options);

// Set once, before the server takes a job.
void setAppLimits(const AppLimits &limits);
const AppLimits &appLimits();

} // namespace velkora

#endif
