#ifndef VELKORA_HOST_COMMANDS_JOBFILES_H
#define VELKORA_HOST_COMMANDS_JOBFILES_H

// Job files read one after another into the one job they make together (the printer
// sees no seam between them), each remembered by where it starts, so that a place in
// the job can be told as a place in its file.

#include "support/outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace velkora {

struct JobFiles
{
    QByteArray bytes;
    QStringList files;
    QVector<qint64> starts;

    // "second.bin, offset 3" for the fourth byte of second.bin, however many bytes
    // the files before it hold.
    QString place(qint64 offset) const;
};

// "-" is standard input. Reading stops with an input failure once the files hold more
// than maxBytes; why says what keeps the job to that.
Outcome<JobFiles> readJobFiles(const QStringList &files, qint64 maxBytes, const QString &why);

} // namespace velkora

#endif
