#include "textFilter.h"

#include "appLimits.h"
#include "deviceSending.h"
#include "receiptPlugin.h"

#include "commands/textJob.h"

#include <QtCore/QFile>

namespace velkora {

bool filterText(pappl_job_t *job, pappl_device_t *device, void *)
{
    papplJobSetImpressions(job, 1);
    TextInputOptions text;
    text.files = QStringList{QFile::decodeName(papplJobGetFilename(job))};
    text.reading.maxLineBytes = appLimits().maxLineBytes;
    TextWarnings warnings;
    const Outcome<QStringList> lines = readTextLines(text, warnings);
    warnings.finish();
    if (lines.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, QString(lines.failure().message())
                                  .replace(QStringLiteral("--max-line-bytes"), QStringLiteral("-o max-line-bytes")));
    }
    QVector<QByteArray> sendList;
    receiptPlugin().printTextData(lines.value(), sendList);
    if (!sendToDevice(job, device, sendList))
        return false;
    papplJobSetImpressionsCompleted(job, 1);
    return true;
}

} // namespace velkora
