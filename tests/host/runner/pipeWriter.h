#ifndef VELKORA_TESTS_HOST_RUNNER_PIPEWRITER_H
#define VELKORA_TESTS_HOST_RUNNER_PIPEWRITER_H

// The writing end of a named pipe for a velkora-print under test, which reads it once
// as a pipe does: no second reading finds the bytes again.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <thread>

// Writes bytes into the named pipe once a reader has opened it, for up to a minute.
std::thread pipeWriter(const QString &fifo, const QByteArray &bytes);

#endif
