#ifndef VELKORA_TESTS_RECORDINGPRINTER_H
#define VELKORA_TESTS_RECORDINGPRINTER_H

// A network printer served by the test, on this thread's event loop. It reads each
// connection's descriptor itself: the toolkit's socket takes a reset for an orderly
// close, and closes at once when the host does.

#include <QtCore/QByteArray>
#include <QtCore/QSocketNotifier>
#include <QtCore/QString>
#include <QtNetwork/QTcpServer>

#include <memory>
#include <vector>

// Whether the host left the connection on descriptor with a reset rather than an
// orderly close; what is still unread is read and counted in unread.
bool hostReset(int descriptor, qint64 *unread = nullptr);

class RecordingPrinter : public QTcpServer
{
public:
    // What the printer does once the host has sent its last byte and shut its side.
    enum class AtTheEnd { closes, resets, staysOpen };

    // Records every byte of every connection it takes once it listens; hangs up once it
    // has hangUpAfter bytes.
    explicit RecordingPrinter(qint64 hangUpAfter = -1, AtTheEnd atTheEnd = AtTheEnd::closes);
    ~RecordingPrinter() override;

    QString address() const;
    // The host may be gone before its connection, or its last bytes, are taken here.
    void readToTheEnd();

    int connections = 0;
    // Connections ended, by the host or by this printer.
    int hangUps = 0;
    // Connections the host reset rather than closed.
    int resets = 0;
    QByteArray received;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection
    {
        int descriptor = -1;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    void readFrom(Connection &connection);
    void end(Connection &connection, bool reset);

    qint64 hangUpAfter;
    AtTheEnd atTheEnd;
    std::vector<std::unique_ptr<Connection>> open;
};

#endif
