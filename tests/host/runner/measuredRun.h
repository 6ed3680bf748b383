#ifndef VELKORA_TESTS_MEASUREDRUN_H
#define VELKORA_TESTS_MEASUREDRUN_H

// velkora-print run in a child of its own and reaped here, so that its peak resident
// size is its own (getrusage of all children would give the largest of any run).

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/resource.h>

struct MeasuredRun
{
    int exitCode = -1;    // -1 when it ended by a signal
    int signal = 0;       // the signal that ended it, or 0
    QString standardError;
    long peakKiB = 0;     // the child's peak resident size
};

// Standard input is the file standardInput (/dev/null when empty), standard output is
// discarded. A nonzero addressSpaceBytes runs it under that RLIMIT_AS, as after `ulimit -v`.
MeasuredRun runMeasured(const QStringList &arguments, rlim_t addressSpaceBytes = 0,
                        const QString &standardInput = QString());

// Sanitizers reserve shadow memory and keep freed blocks: under them, a peak resident
// size or an address-space limit says nothing about velkora-print.
bool memoryIsMeasurable();

#endif
