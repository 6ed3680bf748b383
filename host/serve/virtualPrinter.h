#ifndef VELKORA_HOST_SERVE_VIRTUALPRINTER_H
#define VELKORA_HOST_SERVE_VIRTUALPRINTER_H

// A stand-in for the printer on the network: every connection that sends a byte is one
// job, saved in a folder as NNNNNN.bin and drawn as NNNNNN.png beside it.

#include "connectionAcceptor.h"
#include "drawingQueue.h"
#include "jobNews.h"
#include "receivedJob.h"
#include "outcome.h"

#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace velkora {

struct VirtualPrinterOptions
{
    QString folder;
    qint64 maxBytes = 64 * 1024 * 1024;
    int idleTimeoutMs = 30000;
    int maxConnections = 64;
};

class VirtualPrinter
{
public:
    // log gets one line for each thing a person running the printer wants to know, from
    // any thread.
    VirtualPrinter(const VirtualPrinterOptions &options, std::function<void(const QString &)> log);
    ~VirtualPrinter();
    VirtualPrinter(const VirtualPrinter &) = delete;
    VirtualPrinter &operator=(const VirtualPrinter &) = delete;

    Outcome<Done> listen(const QHostAddress &address, quint16 port);
    // The address and port it listens on, as HOST:PORT.
    QString address() const;

    // Takes no new clients; onIdle is called once the jobs under way, and those of the
    // clients already waiting in the system's queue, have ended and been drawn.
    void stop(const std::function<void()> &onIdle);
    // Ends the jobs under way now, keeping what arrived of them, resets the clients
    // still queued, and draws no more.
    void cutOff();
    // watcher hears of each job saved and each drawn, on the thread the jobs are received on,
    // once its line is logged and counts() counts it.
    void watchJobs(std::function<void(const JobNews &)> watcher);
    JobCounts counts() const { return jobCounts; }

private:
    void adopt(qintptr descriptor);
    Outcome<std::unique_ptr<JobFile>> makeJobFile(const ReceivedJob &job);
    void jobEnded(ReceivedJob *job);
    // True once the job is on disk under its final name.
    bool save(ReceivedJob *job, const QString &line);
    QList<ReceivedJob *> jobsUnderWay() const;
    // Fills the drawing queue's room with saved jobs that have no drawing yet, oldest
    // first; how many it added.
    int drawWaitingJobs();
    void checkIdle();
    void tellWatcher(const JobNews &news);

    const VirtualPrinterOptions options;
    const JobFolder folder;
    const std::function<void(const QString &)> log;
    // Calls from the other threads run here, on the thread the jobs are received on;
    // the jobs are its children.
    QObject context;
    int nextNumber = 1;
    bool stopping = false;
    bool cuttingOff = false;
    // Saved jobs may wait for a drawing the queue had no room for.
    bool undrawnLeft = false;
    JobCounts jobCounts;
    std::function<void()> whenIdle;
    std::function<void(const JobNews &)> watcher;
    DrawingQueue drawings;
    ConnectionAcceptor acceptor;
};

} // namespace velkora

#endif
