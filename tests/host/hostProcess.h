#ifndef VELKORA_TESTS_HOST_HOSTPROCESS_H
#define VELKORA_TESTS_HOST_HOSTPROCESS_H

// The built velkora-print, run as a user runs it, with the built plug-in beside it.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct HostRun
{
    int exitCode = -1;
    QByteArray standardOutput;
    QString standardError;
};

// Runs velkora-print with the arguments and input, keeping this thread's event
// loop turning meanwhile, so printers the test serves keep answering.
HostRun runHost(const QStringList &arguments, const QByteArray &input = QByteArray());

QString pluginPath();

#endif
