#ifndef VELKORA_TESTS_CUPS_SCHEDULER_H
#define VELKORA_TESTS_CUPS_SCHEDULER_H

// A real CUPS scheduler for one test: cupsd in the foreground on a free loopback port,
// with its own server root, spool, logs and server-bin in folder, which the test owns.
// It runs filters as user lp, as an installed scheduler does.

#include "filterProcess.h"

#include <QtCore/QProcess>
#include <QtCore/QString>

#include <memory>

class Scheduler
{
public:
    explicit Scheduler(const QString &folder);
    ~Scheduler();
    Scheduler(const Scheduler &) = delete;
    Scheduler &operator=(const Scheduler &) = delete;

    // Lays out the folder and starts cupsd; an empty string once it answers, else why not.
    QString start();

    // lp, lpadmin, lpstat... talking to this scheduler.
    ProgramRun command(const QString &program, const QStringList &arguments) const;
    // Until no job of the queue is pending or processing, or a bound for a hung
    // scheduler passes; false then.
    bool waitForIdleQueue(const QString &queue) const;
    QString errorLog() const;
    // HOST:PORT, as CUPS_SERVER takes it.
    QString address() const { return server; }

private:
    QString path(const QString &name) const;
    QString writeConfiguration(quint16 port) const;

    QString folder;
    QString server;
    std::unique_ptr<QProcess> cupsd;
};

#endif
