#ifndef VELKORA_HOST_SERVE_JOBPAGEHTML_H
#define VELKORA_HOST_SERVE_JOBPAGEHTML_H

// The job page as HTML: every text from outside (the folder's path, why a job was not
// drawn, its warnings) escaped; job names come checked from the JobFolder. The page's
// fixed parts (its HTML, style and script) are resources, from host/serve/page/.

#include "jobFolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QStringList>

namespace velkora {

// What this run of the printer learnt of a job besides its files.
struct JobNote
{
    bool drawingDone = false;
    int warnings = 0;
    QStringList firstWarnings;
    QString notDrawn;
};

// By job number.
using JobNotes = QMap<int, JobNote>;

QByteArray jobPageHtml(const QString &folder, const QByteArray &listHtml);
// The list alone, as the page fetches it again when a job arrives.
QByteArray jobListHtml(const JobListing &listing, const JobNotes &notes);
// The page's script: it fetches the list again at each event from /events.
QByteArray jobPageScript();
QByteArray jobPageStyle();

} // namespace velkora

#endif
