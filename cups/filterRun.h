#ifndef VELKORA_CUPS_FILTERRUN_H
#define VELKORA_CUPS_FILTERRUN_H

// A filter's run as the CUPS scheduler sees it: its lines on standard error and its stop.
//
// The lines are in the form the scheduler reads from its filters: a prefix that says
// what the line is, then one sentence.
//
// CUPS cancels a job by sending its filters SIGTERM, taken by the host's stop request
// (support/processControl.h), deferred from the start. The handler only notes the signal:
// the filter stops at the next chunk boundary, since a raster row command cut short
// would have the printer read the next job's first bytes as dots. A read or write the
// signal interrupts returns, so a filter waiting for input notices at once. A closed
// standard output is reported by the write that meets it, not by SIGPIPE.

#include "failure.h"

#include <QtCore/QString>

namespace velkora {

void reportError(const QString &sentence);
// A failure's sentence; a limit in it is the filter's own, which no option of a job sets.
void reportError(const Failure &failure);
void reportInfo(const QString &sentence);
void reportDebug(const QString &sentence);
// The page went out once: the pages arrive as many times as copies were asked for.
void reportPagePrinted(int page);
// How far the current page has gone, for the job's progress.
void reportPageProgress(int percent);

void handleStopSignals();
// 0 until SIGTERM or SIGINT arrives, then that signal's number.
int stopSignalNumber();
inline bool stopRequested()
{
    return stopSignalNumber() != 0;
}

} // namespace velkora

#endif
