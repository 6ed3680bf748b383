#include "receivedJob.h"

#include "listenAddress.h"

#include "sockets.h"

namespace velkora {

namespace {

// What one connection reads at a time, and the most it holds in memory.
const qint64 readBufferBytes = 64 * 1024;
// Pieces read before the event loop turns again, so that one fast sender does not
// hold up the others.
const int piecesAtATime = 16;

// HOST:PORT of the other end, or a few words for one that is gone.
QString peerNameOf(qintptr connection)
{
    QHostAddress address;
    quint16 port = 0;
    if (!peerAddress(connection, address, port))
        return QStringLiteral("a client that is gone");
    return addressText(address, port);
}

} // namespace

ReceivedJob::ReceivedJob(qintptr descriptor, FileMaker makeFile, qint64 maxBytes, int idleTimeoutMs,
                         std::function<void(ReceivedJob *)> onEnd, QObject *parent)
    : QObject(parent)
    , descriptor(descriptor)
    , makeFile(std::move(makeFile))
    , notifier(descriptor, QSocketNotifier::Read, this)
    , maxBytes(maxBytes)
    , onEnd(std::move(onEnd))
    , peerName(peerNameOf(descriptor))
{
    notifier.setEnabled(false);
    idleTimer.setSingleShot(true);
    idleTimer.setInterval(idleTimeoutMs);
}

ReceivedJob::~ReceivedJob()
{
    closeConnection(false);
}

void ReceivedJob::start()
{
    connect(&notifier, &QSocketNotifier::activated, this, [this]() { readAvailable(); });
    connect(&idleTimer, &QTimer::timeout, this, [this]() {
        // Bytes waiting unread are no idleness: reading them starts the time again.
        readAvailable();
        if (!ended && !idleTimer.isActive())
            finish(Idle, QStringLiteral("nothing arrived for %1 s").arg(idleTimer.interval() / 1000.0));
    });
    idleTimer.start();
    notifier.setEnabled(true);
    // Bytes may have arrived before the job was set up.
    readAvailable();
}

void ReceivedJob::stop()
{
    finish(Stopped, QStringLiteral("the printer stopped"));
}

void ReceivedJob::stopUnlessStarted()
{
    // Bytes in the system's buffers have arrived as much as those read.
    readAvailable();
    if (!jobFile)
        stop();
}

void ReceivedJob::closeConnection(bool orderly)
{
    if (descriptor < 0)
        return;
    notifier.setEnabled(false);
    // Reset, not closed, unless orderly: a sender still writing, or waiting for the
    // close, sees its job fail rather than take it for delivered.
    velkora::closeConnection(descriptor, orderly);
    descriptor = -1;
}

void ReceivedJob::readAvailable()
{
    for (int piece = 0; piece < piecesAtATime; ++piece)
        if (!readChunk())
            return;
}

bool ReceivedJob::readChunk()
{
    if (ended || descriptor < 0)
        return false;
    // One byte past the limit is enough to know the job is too large.
    char chunk[readBufferBytes];
    const qint64 wanted = qMin(readBufferBytes, maxBytes - bytes + 1);
    const Received received = receiveNow(descriptor, chunk, wanted);
    switch (received.kind) {
    case Received::NothingYet:
        return false;
    case Received::Reset:
        finish(Broken, QStringLiteral("the client reset the connection"));
        return false;
    case Received::Failed:
        finish(Broken, QStringLiteral("the connection failed: %1").arg(received.reason));
        return false;
    case Received::End:
        finish(Complete, QString());
        return false;
    case Received::Bytes:
        break;
    }
    const qint64 count = received.count;
    idleTimer.start();
    if (!jobFile) {
        Outcome<std::unique_ptr<JobFile>> made = makeFile(*this);
        if (made.failed()) {
            finish(Lost, made.failure().message());
            return false;
        }
        jobFile = std::move(made.value());
    }
    const qint64 kept = qMin<qint64>(count, maxBytes - bytes);
    bytes += kept;
    const Outcome<Done> written = jobFile->write(chunk, kept);
    if (written.failed()) {
        finish(Broken, written.failure().message());
        return false;
    }
    if (kept < count) {
        finish(TooLarge, QStringLiteral("it is larger than --max-bytes %1").arg(maxBytes));
        return false;
    }
    return true;
}

void ReceivedJob::finish(Ending ending, const QString &reason)
{
    if (ended)
        return;
    ended = true;
    end = ending;
    why = reason;
    idleTimer.stop();
    notifier.setEnabled(false);
    onEnd(this);
}

} // namespace velkora
