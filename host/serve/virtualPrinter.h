#ifndef VELKORA_HOST_SERVE_VIRTUALPRINTER_H
#define VELKORA_HOST_SERVE_VIRTUALPRINTER_H

// A stand-in for the printer on the network: every connection is one job, saved in a
// folder as NNNNNN.bin and drawn as NNNNNN.png beside it.

#include "receivedJob.h"

#include <QtCore/QDir>
#include <QtNetwork/QTcpServer>

#include <functional>
#include <map>
#include <memory>

namespace velkora {

struct VirtualPrinterOptions
{
    QString folder;
    qint64 maxBytes = 64 * 1024 * 1024;
    int idleTimeoutMs = 30000;
};

class VirtualPrinter
{
public:
    // log gets one line for each thing a person running the printer wants to know.
    VirtualPrinter(const VirtualPrinterOptions &options, std::function<void(const QString &)> log);
    ~VirtualPrinter();
    VirtualPrinter(const VirtualPrinter &) = delete;
    VirtualPrinter &operator=(const VirtualPrinter &) = delete;

    Outcome<Done> listen(const QHostAddress &address, quint16 port);
    // The address and port it listens on, as HOST:PORT.
    QString address() const;

    // Takes no more jobs; onIdle is called once the jobs under way have ended.
    void stop(const std::function<void()> &onIdle);
    // Ends the jobs under way now, keeping what arrived of them.
    void cutOff();

private:
    void accept();
    int nextFreeNumber();
    void jobEnded(ReceivedJob *job);
    void checkIdle();

    const VirtualPrinterOptions options;
    const QDir folder;
    const std::function<void(const QString &)> log;
    QTcpServer server;
    std::map<ReceivedJob *, std::unique_ptr<ReceivedJob>> jobs;
    std::map<ReceivedJob *, int> numbers;
    int nextNumber = 1;
    bool stopping = false;
    std::function<void()> whenIdle;
};

} // namespace velkora

#endif
