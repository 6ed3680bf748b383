#ifndef VELKORA_HOST_SERVE_CONNECTIONACCEPTOR_H
#define VELKORA_HOST_SERVE_CONNECTIONACCEPTOR_H

// Takes the virtual printer's connections with the toolkit's server, from a socket of its
// own whose queue is as long as the system allows (QTcpServer's holds 50): a client is
// taken as soon as the event loop turns. At the cap it takes none until a connection
// ends, so further clients wait in the system's queue; none is taken and dropped. The
// cap stays within the file-handle limit (ulimit -n): each connection holds a socket
// and, once its bytes arrive, a job file; a few more stay free for drawing.

#include "outcome.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>

#include <functional>
#include <memory>

namespace velkora {

// wanted, or fewer when the file-handle limit has room for fewer (said in the log); a
// failure when it has room for none.
Outcome<int> connectionsWithinDescriptorLimit(int wanted, const std::function<void(const QString &)> &log);

class ConnectionAcceptor
{
public:
    // onConnection gets each connected descriptor on context's thread, and owns it; the
    // acceptor lives on that thread too.
    ConnectionAcceptor(QObject *context, std::function<void(qintptr)> onConnection,
                       std::function<void(const QString &)> log);
    ~ConnectionAcceptor();
    ConnectionAcceptor(const ConnectionAcceptor &) = delete;
    ConnectionAcceptor &operator=(const ConnectionAcceptor &) = delete;

    Outcome<Done> listen(const QHostAddress &address, quint16 port, int maxConnections);
    // HOST:PORT, with the port the system picked for port 0.
    QString address() const { return boundAddress; }
    // A connection handed over has ended: its place goes to the next client.
    void connectionEnded();
    // Takes no new clients, but still takes, as places free, those the system holds in
    // its queue now; then closes, and onDrained runs on context's thread. Those queued
    // have connected and may have sent their job whole: dropping them would lose it.
    // Returns how many wait: -1 for some, where the system cannot count them.
    int finishQueue(std::function<void()> onDrained);
    // Takes no more; the system resets the clients still in its queue.
    void close();
    bool isOpen() const;
    // Connections taken and not yet ended, those still on their way to context among them.
    int taken() const { return connections; }

private:
    class Server;

    void adopt(qintptr descriptor);
    void acceptFailed();
    // Takes no client until takeMore.
    void holdBack();
    // Takes clients again while there is room for them.
    void takeMore();

    QObject *const context;
    const std::function<void(qintptr)> onConnection;
    const std::function<void(const QString &)> log;
    std::unique_ptr<Server> server;
    int maxConnections = 0;
    int connections = 0;
    bool finishing = false;
    // Clients still to take before closing; -1 for those the system has, however many.
    int stillQueued = -1;
    std::function<void()> onDrained;
    // Out of descriptors or memory, the next client is taken on a later try.
    QTimer retry;
    QString boundAddress;
};

} // namespace velkora

#endif
