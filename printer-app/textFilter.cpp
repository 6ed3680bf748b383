/*
 * Prints a text job in two stages: textSendList turns the spooled file into a complete send list,
 * and only then does filterText hand that list to the device. A file that cannot be turned into
 * one is refused before sendToDevice is called.
 */
#include "jobFilters.h"

#include "appLimits.h"
#include "deviceSending.h"
#include "receiptDriver.h"

#include "paperLimit.h"
#include "textChunkBlocks.h"

#include <QtCore/QFile>

#include <memory>

namespace velkora {

namespace {

// The device takes a job made whole (see wholeSendList).
Outcome<QVector<QByteArray>> textSendList(const RereadableInputs &inputs, const TextReading &reading,
                                          TextWarnings &warnings)
{
    Outcome<std::unique_ptr<ChunkBlocks>> blocks = textChunkBlocks(inputs.all(), reading, warnings,
                                                                   receiptPlugin().printTextData);
    if (blocks.failed())
        return blocks.failure();
    return wholeSendList(*blocks.value(), appLimits().maxPaperMetres);
}

} // namespace

bool filterText(pappl_job_t *job, pappl_device_t *device, void *)
{
    papplJobSetImpressions(job, 1);
    TextReading reading;
    reading.maxLineBytes = appLimits().maxLineBytes;
    RereadableInputs inputs(QStringList{QFile::decodeName(papplJobGetFilename(job))});
    TextWarnings warnings;
    const Outcome<QVector<QByteArray>> sendList = textSendList(inputs, reading, warnings);
    // Comes before the outcome is looked at, so that the warnings are finished for a refused job
    // too.
    warnings.finish();
    if (sendList.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, sendList.failure());
    }
    // A failed send leaves the impression uncompleted, and no document format reason is set for it
    // here.
    if (!sendToDevice(job, device, sendList.value()))
        return false;
    papplJobSetImpressionsCompleted(job, 1);
    return true;
}

} // namespace velkora
