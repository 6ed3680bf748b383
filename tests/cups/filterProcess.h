#ifndef VELKORA_TESTS_CUPS_FILTERPROCESS_H
#define VELKORA_TESTS_CUPS_FILTERPROCESS_H

// A program of the printing system run to its end: the filter, cupsfilter, lpadmin.

#include <QtCore/QByteArray>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct ProgramRun
{
    bool exitedNormally = false; // false: a crash, a signal, or it never started
    int exitCode = -1;
    QByteArray standardOutput;
    QString standardError;

    // The lines of standard error that begin with prefix ("ERROR: ").
    QStringList linesStartingWith(const QString &prefix) const;
};

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray(),
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// The filter as CUPS starts it: job-id user title copies options, then the file, if any.
ProgramRun runFilter(const QString &filter, const QByteArray &input, const QString &file = QString());

#endif
