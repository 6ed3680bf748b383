#include "textFilter.h"

#include "appLimits.h"
#include "deviceSending.h"
#include "receiptPlugin.h"

#include "commands/paperLimit.h"
#include "commands/textJob.h"

#include <QtCore/QFile>

#include <memory>

namespace velkora {

namespace {

// The text's whole send list, made a block of lines at a time: the device takes a job
// made whole. Its paper is held to -o max-length as it grows, so a text far too long
// is refused before it is held in memory.
Outcome<QVector<QByteArray>> textSendList(const RereadableInputs &inputs, const TextReading &reading,
                                          TextWarnings &warnings)
{
    Outcome<std::unique_ptr<ChunkBlocks>> blocks = textChunkBlocks(inputs.all(), reading, warnings,
                                                                   receiptPlugin().printTextData);
    if (blocks.failed())
        return blocks.failure();
    QVector<QByteArray> sendList;
    JobCount count;
    for (;;) {
        const Outcome<QVector<QByteArray>> block = blocks.value()->next();
        if (block.failed())
            return block.failure();
        if (block.value().isEmpty())
            return sendList;
        count.add(block.value());
        const Outcome<QString> within = count.paperWithin(appLimits().maxPaperMetres);
        if (within.failed())
            return within.failure();
        sendList += block.value();
    }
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
    warnings.finish();
    if (sendList.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, QString(sendList.failure().message())
                                  .replace(QStringLiteral("--max-line-bytes"), QStringLiteral("-o max-line-bytes"))
                                  .replace(QStringLiteral("--max-length"), QStringLiteral("-o max-length")));
    }
    if (!sendToDevice(job, device, sendList.value()))
        return false;
    papplJobSetImpressionsCompleted(job, 1);
    return true;
}

} // namespace velkora
