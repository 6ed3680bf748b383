/*
 * Checks a spooled document by its format before the job is accepted, and answers with an IPP
 * status. Job files and pictures go to the same reading their printing uses; a failure becomes the
 * job's reason, its message and the client's message.
 */
#include "jobFilters.h"

#include "appLimits.h"
#include "deviceSending.h"

#include <QtCore/QFile>

#include <cstring>

namespace velkora {

namespace {

Outcome<Done> documentCheck(pappl_job_t *job, const QString &file)
{
    const char *format = papplJobGetFormat(job);
    if (std::strcmp(format, jobFileFormat) == 0)
        return checkJobFile(file);
    if (std::strcmp(format, "image/png") == 0 || std::strcmp(format, "image/jpeg") == 0)
        return checkPicture(job, file);
    // Other formats pass here unread; whatever is wrong with them shows only when their filter
    // runs.
    return done;
}

} // namespace

ipp_status_t checkDocument(pappl_job_t *job, const char *filename, char *message, size_t messageSize, void *)
{
    const QString file = QFile::decodeName(filename);
    const Outcome<Done> checked = documentCheck(job, file);
    if (!checked.failed())
        return IPP_STATUS_OK;
    // The client knows its document by the job's name, not by the spool's file.
    const QString reason = appWords(checked.failure()).replace(file, QString::fromUtf8(papplJobGetName(job)));
    papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
    refuseJob(job, reason);
    // The copy is bounded by messageSize, so a long reason is cut short.
    papplCopyString(message, reason.toUtf8().constData(), messageSize);
    return IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED;
}

} // namespace velkora
