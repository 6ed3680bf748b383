#ifndef VELKORA_TESTS_CUPS_SERVEDPRINTER_H
#define VELKORA_TESTS_CUPS_SERVEDPRINTER_H

// velkora-print serve on a free loopback port: the printer a CUPS queue sends to.

#include "servingProcess.h"

#include <QtCore/QString>

#include <memory>

class ServedPrinter
{
public:
    // Jobs go to folder as NNNNNN.bin.
    explicit ServedPrinter(const QString &folder);

    // The port it listens on, from its ready file; 0 when it does not listen.
    quint16 start();
    // Until its ready file counts count jobs saved, or the server ends.
    bool waitForJobs(int count);
    QString log() const { return server ? server->log : QString(); }

private:
    QString folder;
    std::unique_ptr<Server> server;
};

#endif
