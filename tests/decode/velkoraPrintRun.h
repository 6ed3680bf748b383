#ifndef VELKORA_TESTS_VELKORAPRINTRUN_H
#define VELKORA_TESTS_VELKORAPRINTRUN_H

// The built velkora-print, run as a user runs it.

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <memory>

struct VelkoraPrintRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs to the end; input goes to its standard input.
VelkoraPrintRun runVelkoraPrint(const QStringList &arguments, const QByteArray &input = QByteArray());

// Started and left running, for commands that run alongside others.
std::unique_ptr<QProcess> startVelkoraPrint(const QStringList &arguments);

#endif
