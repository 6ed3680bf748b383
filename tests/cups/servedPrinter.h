#ifndef VELKORA_TESTS_CUPS_SERVEDPRINTER_H
#define VELKORA_TESTS_CUPS_SERVEDPRINTER_H

// velkora-print serve on a free loopback port: the printer a CUPS queue sends to.

#include <QtCore/QProcess>
#include <QtCore/QString>

class ServedPrinter
{
public:
    // Jobs go to folder as NNNNNN.bin.
    explicit ServedPrinter(const QString &folder);
    ~ServedPrinter();
    ServedPrinter(const ServedPrinter &) = delete;
    ServedPrinter &operator=(const ServedPrinter &) = delete;

    // The port it listens on, once it says so; 0 when it does not.
    quint16 start();
    // Until count jobs are saved whole, or the server stops writing.
    bool waitForJobs(int count);
    const QString &log() const { return text; }

private:
    bool waitFor(const QString &line, int count);

    QString folder;
    QProcess process;
    QString text;
};

#endif
