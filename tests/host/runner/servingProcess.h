#ifndef VELKORA_TESTS_SERVINGPROCESS_H
#define VELKORA_TESTS_SERVINGPROCESS_H

// velkora-print serve run as a program, its log on standard error read as it grows, its
// addresses, state and counts from its --ready-file, and the clients that feed it.

#include "velkoraPrintProcess.h"

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <memory>

#include <sys/resource.h>

// A bound for a server that hangs, not a measure of speed.
const int hungMs = 60000;

class Server
{
public:
    // velkora-print serve with arguments, started without a display.
    explicit Server(const QStringList &arguments);
    // The same in environment.
    Server(const QStringList &arguments, const QProcessEnvironment &environment);
    // The same after a ulimit of resource, as `ulimit -n 64` before it in a shell.
    Server(const QStringList &arguments, int resource, rlim_t limit);
    ~Server();

    // Until its ready file counts at least count jobs saved (or drawn), or hungMs pass or
    // the server ends; each job's line is in the log by then.
    bool waitForSaved(int count);
    bool waitForDrawn(int count);
    // Until its ready file says state, as waitForSaved.
    bool waitForState(const QString &state);
    // Until the file at path exists, as waitForSaved.
    bool waitForFile(const QString &path);
    // Until the server has ended, its log read to the end.
    bool waitForEnd();
    // What the log holds now: a test that waits on something else reads it meanwhile,
    // or serve waits on a full pipe.
    void readLog();
    // The value of key in its ready file once it is ready; empty when it stops before.
    QString ready(const QString &key);
    // The port it takes jobs on; 0 when it does not listen.
    quint16 port();
    // The port of its page (--web); 0 without one.
    quint16 webPort();

    QTemporaryDir readyFolder;
    std::unique_ptr<QProcess> process;
    QString log;

private:
    QString readyFile() const { return readyFolder.filePath(QStringLiteral("ready")); }
    // The value of key in its ready file now; empty without the file or the key.
    QString readyValue(const QString &key) const;
    bool waitUntil(const std::function<bool()> &fact);
    QStringList withReadyFile(const QStringList &arguments) const;
};
// velkora-print text sending text's lines to the server on port.
VelkoraPrintRun sendText(quint16 port, const QByteArray &text);
// client connected to the server on port, with bytes sent and the connection left open;
// false when it cannot connect or send.
bool connectAndSend(QTcpSocket &client, quint16 port, const QByteArray &bytes);

// A client on a descriptor of its own, since the toolkit's socket takes a reset for an
// ordinary close: it tells the server's orderly close from a reset.
class RawClient
{
public:
    enum End { Closed, Reset, Hung };

    RawClient() = default;
    ~RawClient();
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    // Connected once the system's handshake is done, whether or not the server took it.
    bool connectTo(quint16 port);
    // False when the server has reset the connection, or it failed.
    bool send(const QByteArray &bytes);
    // Ends the sending side, as a printer's client does once its job is out.
    void endSending();
    // Goes with a reset, as a client that crashes part way.
    void reset();
    // How the server ended the connection; a reset seen by an earlier send counts.
    End waitForEnd();

private:
    int descriptor = -1;
    bool sawReset = false;
};

// Connects, sends bytes, ends sending and waits for the server's end.
RawClient::End deliver(quint16 port, const QByteArray &bytes);

#endif
