#include "jobDrawing.h"

#include "paper/paperDrawing.h"

namespace velkora {

JobDrawing drawSavedJob(const QString &job, const QString &png)
{
    JobDrawing drawing;
    JobDrawingOptions options;
    options.warning = [&](const DecodeWarning &) { ++drawing.warnings; };
    drawing.drawn = drawJobFile(job, png, options);
    return drawing;
}

} // namespace velkora
