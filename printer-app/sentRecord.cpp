/*
 * Counts the send lists of each printer's current job in memory and keeps that count in a small
 * file per printer. The first call for a job reads back its saved count, which nextSendListWasSent
 * compares with its own. That call has to come before recordSendListSent, which writes the count
 * it advanced. One mutex guards the shared state.
 */
#include "sentRecord.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>

namespace velkora {

namespace {

struct Progress
{
    int jobId = 0;
    // Send lists of the job handed out so far, and how many had gone out whole
    // before the server last ended.
    int handed = 0;
    int sentBefore = 0;
    qint64 paperDots = 0;
};

QMutex guard;
QByteArray base;
QHash<int, Progress> progressByPrinter;

QString recordPath(int printerId)
{
    return QFile::decodeName(base + ".printer" + QByteArray::number(printerId) + ".sent");
}

// "JOB-ID SENT" from the record, or nothing for another job or a damaged record.
int sentOfRecord(int printerId, int jobId)
{
    if (base.isEmpty())
        return 0;
    QFile record(recordPath(printerId));
    if (!record.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = record.read(64).trimmed().split(' ');
    bool idOk = false;
    bool sentOk = false;
    if (fields.size() != 2 || fields[0].toInt(&idOk) != jobId || !idOk)
        return 0;
    const int sent = fields[1].toInt(&sentOk);
    // An unreadable or negative count becomes 0, so the job goes out from its start rather than
    // losing pages.
    return sentOk && sent > 0 ? sent : 0;
}

// Callers hold guard, as the reference points into the shared hash. A new job id drops the
// previous job's counts, and only then is the record read.
Progress &progressOf(pappl_job_t *job, int printerId)
{
    Progress &progress = progressByPrinter[printerId];
    const int jobId = papplJobGetID(job);
    if (progress.jobId != jobId) {
        progress = Progress();
        progress.jobId = jobId;
        progress.sentBefore = sentOfRecord(printerId, jobId);
    }
    return progress;
}

} // namespace

void setSentRecordBase(const QByteArray &stateFile)
{
    const QMutexLocker locked(&guard);
    base = stateFile;
}

bool nextSendListWasSent(pappl_job_t *job)
{
    const QMutexLocker locked(&guard);
    if (base.isEmpty())
        return false;
    Progress &progress = progressOf(job, papplPrinterGetID(papplJobGetPrinter(job)));
    // With sentBefore 2, the first two calls give true, and the third gives false and leaves
    // handed at 3.
    return progress.handed++ < progress.sentBefore;
}

qint64 jobPaperWith(pappl_job_t *job, qint64 dots)
{
    const QMutexLocker locked(&guard);
    Progress &progress = progressOf(job, papplPrinterGetID(papplJobGetPrinter(job)));
    progress.paperDots += dots;
    return progress.paperDots;
}

void recordSendListSent(pappl_job_t *job)
{
    const QMutexLocker locked(&guard);
    if (base.isEmpty())
        return;
    const int printerId = papplPrinterGetID(papplJobGetPrinter(job));
    const Progress &progress = progressOf(job, printerId);
    // QSaveFile replaces the old record only at commit, so a failed write leaves the previous
    // count.
    QSaveFile record(recordPath(printerId));
    if (!record.open(QIODevice::WriteOnly)
        || record.write(QByteArray::number(progress.jobId) + ' ' + QByteArray::number(progress.handed) + '\n') < 0
        || !record.commit())
        papplLogJob(job, PAPPL_LOGLEVEL_WARN, "Unable to record what reached the printer in '%s'.",
                    QFile::encodeName(record.fileName()).constData());
}

} // namespace velkora
