#ifndef VELKORA_HOST_SERVE_CONNECTIONACCEPTOR_H
#define VELKORA_HOST_SERVE_CONNECTIONACCEPTOR_H

// Takes the virtual printer's connections on a thread of its own, from a socket of its
// own whose queue is as long as the system allows (QTcpServer's holds 50): a client is
// taken at once whatever the printer is busy with. At the cap it takes none until a
// connection ends, so further clients wait in the system's queue; none is taken and
// dropped.

#include "support/outcome.h"

#include <QtCore/QObject>
#include <QtNetwork/QHostAddress>

#include <atomic>
#include <functional>
#include <thread>

namespace velkora {

class ConnectionAcceptor
{
public:
    // onConnection gets each connected descriptor on context's thread, and owns it.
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
    // Takes no more; the system refuses the clients still in its queue.
    void close();

private:
    void run();
    void wakeUp();

    QObject *const context;
    const std::function<void(qintptr)> onConnection;
    const std::function<void(const QString &)> log;
    int listener = -1;
    int wakeSockets[2] = {-1, -1};
    int maxConnections = 0;
    std::atomic<int> connections{0};
    std::atomic<bool> quitting{false};
    std::thread thread;
    QString boundAddress;
};

} // namespace velkora

#endif
