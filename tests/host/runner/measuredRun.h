#ifndef VELKORA_TESTS_MEASUREDRUN_H
#define VELKORA_TESTS_MEASUREDRUN_H

// velkora-print run as a program, with the most memory it held at once: its peak
// resident size as wait4 gives it, in a small launcher program that starts it. The
// system counts in a child's peak the memory of the process it was forked from, so
// velkora-print is not forked from the test (getrusage of all children would give the
// largest of any run besides).

#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/resource.h>

struct MeasuredRun
{
    int exitCode = -1; // -1 when it ended by a signal
    int signal = 0;    // the signal that ended it, or 0
    QString standardError;
    long peakKiB = 0; // the child's peak resident size
};

// Standard input is the file standardInput (/dev/null when empty), standard output is
// discarded. A nonzero addressSpaceBytes runs it under that RLIMIT_AS, as after `ulimit -v`.
MeasuredRun runMeasured(const QStringList &arguments, rlim_t addressSpaceBytes = 0,
                        const QString &standardInput = QString());

// With that environment, standard input read from inputPath.
MeasuredRun runMeasured(const QStringList &arguments, const QProcessEnvironment &environment,
                        const QString &inputPath = QStringLiteral("/dev/null"));

// Sanitizers reserve shadow memory and keep freed blocks: under them, a peak resident
// size or an address-space limit says nothing about velkora-print.
bool memoryIsMeasurable();

#endif
