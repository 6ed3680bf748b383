#ifndef VELKORA_TESTS_PEAKMEMORYRUN_H
#define VELKORA_TESTS_PEAKMEMORYRUN_H

// velkora-print run as a program, and the most memory it held at once: its peak
// resident size, as the system counted it when the child was waited for (getrusage's
// figure, by wait4 in the small peakMemory program that starts it).

#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct PeakMemoryRun
{
    int exitCode = -1; // -1 when it ended by a signal
    qint64 peakKilobytes = 0;
    QString standardError;
};

// Standard input is read from inputPath, standard output goes to outputPath.
PeakMemoryRun runMeasuringMemory(const QStringList &arguments, const QProcessEnvironment &environment,
                                 const QString &inputPath = QStringLiteral("/dev/null"),
                                 const QString &outputPath = QStringLiteral("/dev/null"));

// Sanitizers keep shadow memory and freed blocks: their sizes say nothing of the program's.
bool peakMemoryMeans();

#endif
