#ifndef VELKORA_TESTS_WITHOUTDISPLAY_H
#define VELKORA_TESTS_WITHOUTDISPLAY_H

// velkora-print as it runs on a machine with no display.

#include "velkoraPrintProcess.h"

QProcessEnvironment environmentWithoutDisplay();

VelkoraPrintRun runWithoutDisplay(const QStringList &arguments, const QByteArray &input = QByteArray());

std::unique_ptr<QProcess> startWithoutDisplay(const QStringList &arguments);

#endif
