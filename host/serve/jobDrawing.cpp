#include "jobDrawing.h"

#include "paper/paperDrawing.h"
#include "paper/paperPng.h"

#include <jobReader.h>

#include <QtCore/QFile>

namespace velkora {

JobDrawing drawJobFile(const QString &job, const QString &png)
{
    JobDrawing drawing;
    QFile file(job);
    if (!file.open(QIODevice::ReadOnly)) {
        drawing.drawn = Failure(ExitStatus::Input, file.errorString());
        return drawing;
    }
    const DecodedJob decoded = decodeJob(file.readAll());
    file.close();
    drawing.warnings = decoded.warnings.size();
    const Outcome<QImage> picture = drawnPaper(decoded.items, PaperLook());
    drawing.drawn = picture.failed() ? Outcome<Done>(picture.failure()) : writePaperPng(picture.value(), png);
    return drawing;
}

} // namespace velkora
