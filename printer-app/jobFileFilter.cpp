/*
 * Reads a job file into a send list and either reports whether that worked or sends the list to
 * the device. Check and printing share checkedChunks, so both hold a file to the same paper limit
 * and refuse the same unreadable bytes.
 */
#include "jobFilters.h"

#include "appLimits.h"
#include "deviceSending.h"

#include "jobFileBlocks.h"
#include "paperLimit.h"

#include "rereadableInput.h"

#include <QtCore/QFile>

namespace velkora {

const char jobFileFormat[] = "application/vnd.velkora9-job";

namespace {

Outcome<QVector<QByteArray>> checkedChunks(const QString &file)
{
    RereadableInputs inputs({file});
    JobFileBlocks blocks(inputs.all(), appLimits().maxPaperMetres, JobFileBlocks::RefusingUnreadable);
    return wholeSendList(blocks, appLimits().maxPaperMetres);
}

} // namespace

Outcome<Done> checkJobFile(const QString &file)
{
    const Outcome<QVector<QByteArray>> chunks = checkedChunks(file);
    if (chunks.failed())
        return chunks.failure();
    return done;
}

bool printJobFile(pappl_job_t *job, pappl_pr_options_t *, pappl_device_t *device)
{
    // The file is read again here: the earlier check kept no chunks to reuse.
    const Outcome<QVector<QByteArray>> chunks = checkedChunks(QFile::decodeName(papplJobGetFilename(job)));
    if (chunks.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, chunks.failure());
    }
    return sendToDevice(job, device, chunks.value());
}

} // namespace velkora
