#ifndef VELKORA_HOST_SERVE_JOBFOLDERFILES_H
#define VELKORA_HOST_SERVE_JOBFOLDERFILES_H

// The files of the job folder that the job page shows and hands out: only saved jobs
// and their drawings, by a name checked against the folder's own naming, never through
// a link.

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

struct ListedJob
{
    // NNNNNN
    QString name;
    // NNNNNN.bin or NNNNNN.partial.bin
    QString fileName;
    // Its drawing beside it, or empty while there is none.
    QString drawingName;
    // Why it has none, as recorded beside it; empty without a record.
    QString notDrawn;
    qint64 bytes = 0;
    QDateTime saved;
};

struct UndrawnJob
{
    // NNNNNN
    QString name;
    QString job;
    // Where its drawing goes.
    QString png;
};

// NNNNNN.bin, NNNNNN.partial.bin, or the .png of either.
bool isJobFileName(const QString &name);
// One page of the folder's jobs, newest first.
struct JobListing
{
    QVector<ListedJob> jobs;
    // Jobs in the folder.
    int all = 0;
    // Jobs older than the last listed.
    int older = 0;
    // Listed from the newest job on, not from an older one.
    bool fromNewest = true;
};

// The newest jobs numbered below before (0: all), at most most of them.
JobListing newestJobs(const QDir &folder, int most, int before = 0);
// The saved jobs with neither a drawing nor a record of why they have none, oldest first.
QVector<UndrawnJob> undrawnJobs(const QDir &folder);
// A descriptor open for reading on a plain file of that name in the folder, or -1.
int openJobFile(const QDir &folder, const QString &name);

} // namespace velkora

#endif
