#ifndef VELKORA_DELIVERY_FILETRANSPORT_H
#define VELKORA_DELIVERY_FILETRANSPORT_H

// A job file, written beside its place and renamed into it when complete, so a job
// that fails leaves no file behind, nor a truncated one in place of an older job.

#include "transport.h"

#include <QtCore/QSaveFile>

namespace velkora {

class FileTransport : public Transport
{
public:
    explicit FileTransport(const QString &path);

    Outcome<Done> open() override;
    Outcome<Done> write(const ChunkRun &run) override;
    Outcome<Done> finish() override;
    bool printsAsItGoes() const override { return false; }
    qint64 deliveredBytes() const override { return synced; }
    QString deliveredMeaning() const override { return QStringLiteral("written and synced"); }

private:
    Failure failure(const QString &reason) const;

    QSaveFile file;
    qint64 written = 0;
    qint64 synced = 0;
};

} // namespace velkora

#endif
