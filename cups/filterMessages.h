#ifndef VELKORA_CUPS_FILTERMESSAGES_H
#define VELKORA_CUPS_FILTERMESSAGES_H

// Lines on standard error in the form the CUPS scheduler reads from its filters: a
// prefix that says what the line is, then one sentence.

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

} // namespace velkora

#endif
