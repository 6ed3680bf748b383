#include "jobDrawing.h"

#include "paperPng.h"

#include <jobReader.h>
#include <paperRenderer.h>

#include <QtCore/QFile>

namespace velkora {

JobDrawing drawJobFile(const QString &job, const QString &png)
{
    JobDrawing drawing;
    QFile file(job);
    if (!file.open(QIODevice::ReadOnly)) {
        drawing.failure = Failure(ExitStatus::input, file.errorString());
        return drawing;
    }
    const DecodedJob decoded = decodeJob(file.readAll());
    file.close();
    drawing.warnings = decoded.warnings.size();
    const PaperPicture picture = drawPaper(decoded.items, PaperLook());
    drawing.failure = picture.error.isEmpty() ? writePaperPng(picture.image, png) : Failure(ExitStatus::input, picture.error);
    return drawing;
}

} // namespace velkora
