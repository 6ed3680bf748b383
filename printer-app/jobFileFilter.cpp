#include "jobFileFilter.h"

#include "appLimits.h"
#include "deviceSending.h"

#include "commands/jobChunks.h"
#include "commands/jobFiles.h"

#include <jobReader.h>
#include <paper/paperLength.h>
#include <printerBytes.h>

#include <QtCore/QFile>

#include <cmath>

namespace velkora {

const char jobFileFormat[] = "application/vnd.velkora9-job";

namespace {

// A raster row is the least paper a byte can take, so a job within -o max-length
// holds no more bytes than this.
qint64 mostJobBytes()
{
    const qint64 largestJobBytes = qint64(1) << 30;
    return qMin(largestJobBytes, std::llround(appLimits().maxPaperMetres * dotsPerMetre) * rasterRowCommandSize);
}

Outcome<QVector<QByteArray>> checkedChunks(const QString &file)
{
    const Outcome<JobFiles> job = readJobFiles({file}, mostJobBytes(),
                                               QStringLiteral("more than a job within -o max-length can hold"));
    if (job.failed())
        return job.failure();
    const DecodedJob decoded = decodeJob(job.value().bytes);
    if (!decoded.warnings.isEmpty())
        return Failure(ExitStatus::Input, QStringLiteral("offset %1: %2; not a job this printer reads")
                                              .arg(decoded.warnings.first().offset)
                                              .arg(decoded.warnings.first().message));
    return jobChunks(job.value().bytes, decoded.items);
}

} // namespace

bool printJobFile(pappl_job_t *job, pappl_pr_options_t *, pappl_device_t *device)
{
    const Outcome<QVector<QByteArray>> chunks = checkedChunks(QFile::decodeName(papplJobGetFilename(job)));
    if (chunks.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, chunks.failure().message());
    }
    return sendToDevice(job, device, chunks.value());
}

} // namespace velkora
