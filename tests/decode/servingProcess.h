#ifndef VELKORA_TESTS_SERVINGPROCESS_H
#define VELKORA_TESTS_SERVINGPROCESS_H

// velkora-print serve run as a program, its log on standard error read as it grows.

#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <memory>

// A bound for a server that hangs, not a measure of speed.
const int hungMs = 60000;

class Server
{
public:
    // Started without a display.
    explicit Server(const QStringList &arguments);
    explicit Server(std::unique_ptr<QProcess> started);
    ~Server();

    // Until the log holds text count times, or the server stops writing.
    bool waitFor(const QString &text, int count = 1);
    // The port it listens on, from its log; 0 when it does not listen.
    quint16 port();

    std::unique_ptr<QProcess> process;
    QString log;
};

#endif
