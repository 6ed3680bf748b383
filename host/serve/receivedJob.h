#ifndef VELKORA_HOST_SERVE_RECEIVEDJOB_H
#define VELKORA_HOST_SERVE_RECEIVEDJOB_H

// One connection to the virtual printer: its bytes go to a file under a temporary
// name as they arrive, and the file gets its job name when the job ends. The file is
// made with the first byte: a connection that sends nothing leaves nothing.

#include "jobFile.h"

#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <memory>

namespace velkora {

class ReceivedJob
{
public:
    enum Ending {
        Complete, // the peer closed the connection
        TooLarge, // more than the largest job
        Idle,     // nothing arrived for too long
        Broken,   // the connection failed, or the file could not be written
        Stopped,  // the printer stopped while the job was under way
        Lost      // no file could be made for it
    };
    // Null, with why set, when no file can be made.
    using FileMaker = std::function<std::unique_ptr<JobFile>(const ReceivedJob &job, QString &why)>;

    // The job owns socket from now on; makeFile is called with the first byte; onEnd is
    // called once, when the job ends.
    ReceivedJob(QTcpSocket *socket, FileMaker makeFile, qint64 maxBytes, int idleTimeoutMs,
                std::function<void(ReceivedJob *)> onEnd);
    ~ReceivedJob();
    ReceivedJob(const ReceivedJob &) = delete;
    ReceivedJob &operator=(const ReceivedJob &) = delete;

    void start();
    void stop();
    // Stops it unless a byte has arrived, for one that has none waiting either.
    void stopUnlessStarted();

    bool hasEnded() const { return ended; }
    Ending ending() const { return end; }
    // Why the job ended early, in a few words; empty for a complete job.
    QString reason() const { return why; }
    qint64 received() const { return bytes; }
    QString peer() const { return peerName; }
    // Null until the first byte.
    JobFile *file() { return jobFile.get(); }

private:
    void readAvailable();
    void finish(Ending ending, const QString &reason);
    QString writeFailure() const;

    QTcpSocket *socket;
    const FileMaker makeFile;
    std::unique_ptr<JobFile> jobFile;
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
