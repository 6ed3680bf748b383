#ifndef VELKORA_HOST_SERVE_JOBPAGEHTML_H
#define VELKORA_HOST_SERVE_JOBPAGEHTML_H

// The job page as HTML: every text from outside (the folder's path, why a job was not
// drawn) escaped; job names come checked from jobFolderFiles.

#include "jobFolderFiles.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>

namespace velkora {

// What this run of the printer learnt of a job besides its files.
struct JobNote
{
    bool drawingDone = false;
    int warnings = 0;
    QString notDrawn;
};

QByteArray jobPageHtml(const QString &folder, const QByteArray &listHtml);
// The list alone, as the page fetches it again when a job arrives.
QByteArray jobListHtml(const QVector<ListedJob> &jobs, int all, const QHash<QString, JobNote> &notes);
// The page's script: it fetches the list again at each event from /events.
QByteArray jobPageScript();

} // namespace velkora

#endif
