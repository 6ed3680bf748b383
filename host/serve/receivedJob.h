#ifndef VELKORA_HOST_SERVE_RECEIVEDJOB_H
#define VELKORA_HOST_SERVE_RECEIVEDJOB_H

// One connection to the virtual printer: its bytes go to a file under a temporary
// name as they arrive, and the file gets its job name when the job ends.

#include "support/outcome.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <functional>

namespace velkora {

class ReceivedJob
{
public:
    enum Ending {
        Complete,   // the peer closed the connection
        TooLarge,   // more than the largest job
        Idle,       // nothing arrived for too long
        Broken,     // the connection failed, or the file could not be written
        Stopped     // the printer stopped while the job was under way
    };

    // The job owns socket from now on; onEnd is called once, when the job ends.
    ReceivedJob(QTcpSocket *socket, const QString &temporaryPath, qint64 maxBytes, int idleTimeoutMs,
                std::function<void(ReceivedJob *)> onEnd);
    ~ReceivedJob();
    ReceivedJob(const ReceivedJob &) = delete;
    ReceivedJob &operator=(const ReceivedJob &) = delete;

    // Opens the temporary file, refusing one that is already there.
    Outcome<Done> start();
    void stop();

    Ending ending() const { return end; }
    // Why the job ended early, in a few words; empty for a complete job.
    QString reason() const { return why; }
    qint64 received() const { return bytes; }
    QString peer() const { return peerName; }
    QFile &file() { return jobFile; }

private:
    void readAvailable();
    void finish(Ending ending, const QString &reason);
    QString writeFailure() const;

    QTcpSocket *socket;
    QFile jobFile;
    QTimer idleTimer;
    const qint64 maxBytes;
    const std::function<void(ReceivedJob *)> onEnd;
    const QString peerName;
    qint64 bytes = 0;
    bool ended = false;
    Ending end = Complete;
    QString why;
};

} // namespace velkora

#endif
