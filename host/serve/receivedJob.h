#ifndef VELKORA_HOST_SERVE_RECEIVEDJOB_H
#define VELKORA_HOST_SERVE_RECEIVEDJOB_H

// One connection to the virtual printer: its bytes go to a file under a temporary
// name as they arrive, and the file gets its job name when the job ends. The file is
// made with the first byte: a connection that sends nothing leaves nothing. Read on its
// descriptor itself, since the toolkit's socket takes a peer's reset for an ordinary
// end, and a job cut short would pass for a whole one.

#include "jobFile.h"

#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

namespace velkora {

class ReceivedJob : public QObject
{
public:
    enum Ending {
        Complete, // the peer closed the connection
        TooLarge, // more than the largest job
        Idle,     // nothing arrived for too long
        Broken,   // the connection was reset or failed, or the file could not be written
        Stopped,  // the printer stopped while the job was under way
        Lost      // no file could be made for it
    };
    using FileMaker = std::function<Outcome<std::unique_ptr<JobFile>>(const ReceivedJob &job)>;

    // The job owns the connected descriptor from now on; makeFile is called with the
    // first byte; onEnd is called once, when the job ends, and the connection stays open
    // until closeConnection.
    ReceivedJob(qintptr descriptor, FileMaker makeFile, qint64 maxBytes, int idleTimeoutMs,
                std::function<void(ReceivedJob *)> onEnd, QObject *parent);
    // A connection still open is reset.
    ~ReceivedJob() override;

    void start();
    void stop();
    // Stops it unless a byte has arrived, for one that has none waiting either.
    void stopUnlessStarted();
    // Closed in order only for a job safely on disk (or one that sent nothing); reset
    // otherwise, so that its sender never takes it for delivered.
    void closeConnection(bool orderly);

    bool hasEnded() const { return ended; }
    Ending ending() const { return end; }
    // Why the job ended early, in a few words; empty for a complete job.
    QString reason() const { return why; }
    // Bytes that arrived and were kept, up to --max-bytes.
    qint64 received() const { return bytes; }
    QString peer() const { return peerName; }
    // Null until the first byte.
    JobFile *file() { return jobFile.get(); }

private:
    void readAvailable();
    // False once the job has ended or nothing more waits.
    bool readChunk();
    void finish(Ending ending, const QString &reason);

    qintptr descriptor;
    const FileMaker makeFile;
    std::unique_ptr<JobFile> jobFile;
    QSocketNotifier notifier;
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
