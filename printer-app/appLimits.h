#ifndef VELKORA_PRINTERAPP_APPLIMITS_H
#define VELKORA_PRINTERAPP_APPLIMITS_H

// What a job may ask of the printer: the limits every host holds a job to, with their
// ranges and defaults, and the network printer's write timeout; set with the server's
// -o options.

#include "jobLimits.h"
#include "outcome.h"

#include <cups/cups.h>

#include <QtCore/QtGlobal>

namespace velkora {

// -o max-pixels=N, -o max-length=METRES, -o max-line-bytes=N: see jobLimits.h.
struct AppLimits : JobLimits
{
    // -o write-timeout=SECONDS: how long a network printer may take no data before its
    // job fails, as velkora-print's --write-timeout.
    int writeTimeoutMs = 30000;
};

Outcome<AppLimits> appLimitsFrom(int optionCount, cups_option_t *options);

// Set once, before the server takes a job.
void setAppLimits(const AppLimits &limits);
const AppLimits &appLimits();

// A failure's sentence as the server's clients read it: a limit named as its -o option.
QString appWords(const Failure &failure);

} // namespace velkora

#endif
