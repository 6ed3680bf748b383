#include "jobDrawing.h"

#include "paper/paperDrawing.h"

#include <QtCore/QFile>

namespace velkora {

namespace {

// A PNG ends with its IEND chunk: one that lacks it was cut short on its way to the disk,
// whatever the writer was told.
bool endsWhole(const QString &png)
{
    static const QByteArray iend = QByteArrayLiteral("\0\0\0\0IEND\xae\x42\x60\x82");
    QFile file(png);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8 + iend.size() || !file.seek(file.size() - iend.size()))
        return false;
    return file.read(iend.size()) == iend;
}

} // namespace

JobDrawing drawSavedJob(const QString &job, const QString &png)
{
    JobDrawing drawing;
    JobDrawingOptions options;
    options.warning = [&](const DecodeWarning &warning) {
        if (++drawing.warnings <= keptWarnings)
            drawing.firstWarnings.append(QStringLiteral("at byte %1: %2").arg(warning.offset).arg(warning.message));
    };
    // serve has no --max-rows: its drawings stop where common PNG readers do.
    options.rowLimitNote = QStringLiteral(
        "the most serve draws, as common PNG readers open no more; velkora-print preview --max-rows draws more");
    drawing.drawn = drawJobFile(job, png, options);
    if (!drawing.drawn.failed() && !endsWhole(png)) {
        QFile::remove(png);
        drawing.drawn = Failure(ExitStatus::Output, QStringLiteral("its drawing did not reach the disk whole"));
    }
    return drawing;
}

} // namespace velkora
