/*
 * Carries one send list to the printer's device and turns a refusal into the job's message, an
 * error line in the log and a false return. sendToDevice goes in a fixed order: device, record of
 * an earlier sending, paper limit, and only then the chunks. A list is recorded as sent after its
 * flush succeeds, so a failed or cancelled one is not recorded here.
 */
#include "deviceSending.h"

#include "appLimits.h"
#include "sentRecord.h"

#include "paperLimit.h"

#include "paperRows.h"
#include "printerBytes.h"

namespace velkora {

namespace {

// A write timeout, a reset connection or a device gone: the printer's own log line
// (PAPPL's) says which.
const char tookPart[] = "the printer's device took only part of the job";

// A short write counts as failure just like an error, and the rest of the chunk is not tried
// again.
bool writeChunk(pappl_device_t *device, const QByteArray &chunk)
{
    return papplDeviceWrite(device, chunk.constData(), size_t(chunk.size())) == ssize_t(chunk.size());
}

bool feedPaper(pappl_device_t *device)
{
    const QByteArray lineBreak = lineBreakChunk();
    for (int i = 0; i < paperFeedChunks; ++i)
        if (!writeChunk(device, lineBreak))
            return false;
    return true;
}

} // namespace

bool refuseJob(pappl_job_t *job, const QString &message)
{
    const QByteArray text = message.toUtf8();
    papplJobSetMessage(job, "%s", text.constData());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", text.constData());
    return false;
}

bool refuseJob(pappl_job_t *job, const Failure &failure)
{
    return refuseJob(job, appWords(failure));
}

bool sendToDevice(pappl_job_t *job, pappl_device_t *device, const QVector<QByteArray> &sendList)
{
    if (!device)
        return refuseJob(job, QStringLiteral("the printer's device could not be opened"));
    // Asked before the early return below, so a list that is skipped still passes its paper
    // through jobPaperWith.
    const qint64 jobPaper = jobPaperWith(job, paperDots(sendList));
    if (nextSendListWasSent(job)) {
        papplLogJob(job, PAPPL_LOGLEVEL_INFO,
                    "This part of the job reached the printer whole before the server "
                    "ended; it is not sent again.");
        return true;
    }
    papplDeviceSetWriteTimeout(device, appLimits().writeTimeoutMs);
    const Outcome<QString> paper = paperWithinLimit(jobPaper, appLimits().maxPaperMetres);
    // Decided before the first chunk, so a list that takes the job over the limit prints nothing.
    if (paper.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_UNPRINTABLE_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, paper.failure());
    }
    for (const QByteArray &chunk : sendList) {
        if (papplJobIsCanceled(job)) {
            // A successful feed and flush returns true without recording the list, since only part
            // of it may have gone out.
            const bool fed = feedPaper(device) && papplDeviceFlush(device);
            return fed || refuseJob(job, QStringLiteral("the paper could not be fed out after the job was cancelled"));
        }
        if (!writeChunk(device, chunk))
            return refuseJob(job, QLatin1String(tookPart));
    }
    if (!papplDeviceFlush(device))
        return refuseJob(job, QLatin1String(tookPart));
    recordSendListSent(job);
    papplLogJob(job, PAPPL_LOGLEVEL_INFO, "Sent %d chunks, %s of paper.", int(sendList.size()),
                paper.value().toUtf8().constData());
    return true;
}

} // namespace velkora
