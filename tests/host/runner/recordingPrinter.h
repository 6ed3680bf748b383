#ifndef VELKORA_TESTS_RECORDINGPRINTER_H
#define VELKORA_TESTS_RECORDINGPRINTER_H

// A network printer served by the test, on this thread's event loop.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QTcpServer>

// Records every byte of every connection it takes once it listens; hangs up once it
// has hangUpAfter bytes.
class RecordingPrinter : public QTcpServer
{
public:
    explicit RecordingPrinter(qint64 hangUpAfter = -1);

    QString address() const;
    // The host may be gone before its connection, or its last bytes, are taken here.
    void readToTheEnd();

    int connections = 0;
    int hangUps = 0;
    QByteArray received;
};

#endif
