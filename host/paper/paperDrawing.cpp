#include "paperDrawing.h"

#include "paperPng.h"

#include "paperBands.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>

#include <climits>

namespace velkora {

namespace {

Failure cannotRead(const QFile &job)
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read it: %1").arg(job.errorString()));
}

// The text's font comes from this one file, not from whatever the machine has, so that a
// job draws alike everywhere. Loaded once, by the first drawing of the run, and kept
// mapped for the run: the toolkit reads its glyphs from the mapping, so only the pages
// of the glyphs drawn take memory. Opened through QFile, which opens any path: the
// toolkit's own loading by path takes, on Windows, only names in the ANSI code page.
Outcome<Done> loadTextFont()
{
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(VELKORA_PAPER_FONT));
    static QFile file;
    file.setFileName(path);
    const auto cannotLoad = [&path](const QString &why) {
        return Failure(ExitStatus::Output, QStringLiteral("cannot load the font %1 for the drawing's text: %2")
                                               .arg(QDir::toNativeSeparators(path), why));
    };
    if (!file.open(QIODevice::ReadOnly))
        return cannotLoad(file.errorString());
    if (file.size() <= 0 || file.size() > INT_MAX)
        return cannotLoad(QStringLiteral("it is %1 bytes long").arg(file.size()));
    const uchar *bytes = file.map(0, file.size());
    if (!bytes)
        return cannotLoad(file.errorString());
    if (QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(reinterpret_cast<const char *>(bytes),
                                                                          int(file.size())))
        < 0)
        return cannotLoad(QStringLiteral("the toolkit takes it for no font"));
    return done;
}

} // namespace

Outcome<JobDrawn> drawJobFile(const QString &jobPath, const QString &pngPath, const JobDrawingOptions &options)
{
    static const Outcome<Done> textFont = loadTextFont();
    if (textFont.failed())
        return textFont.failure();
    QFile job(jobPath);
    if (!job.open(QIODevice::ReadOnly))
        return cannotRead(job);
    PaperBands bands(options.look);
    const qint64 maxRows = qMin(options.maxRows, PaperPng::largestHeight);
    if (!bands.measure(job, maxRows, options.warning))
        return cannotRead(job);
    if (bands.rows() > maxRows)
        return Failure(ExitStatus::Input,
                       QStringLiteral("its drawing would be %1 pixel rows long, over the limit of %2 (%3)")
                           .arg(bands.rows())
                           .arg(maxRows)
                           .arg(options.rowLimitNote.isEmpty()
                                    ? QStringLiteral("--max-rows; PNG holds at most %1").arg(PaperPng::largestHeight)
                                    : options.rowLimitNote));

    QImage band(bands.width(), bands.bandRows(), QImage::Format_Grayscale8);
    if (band.isNull())
        return Failure(ExitStatus::Memory, QStringLiteral("there is not enough memory for a band of the drawing"));
    // An empty job gives one blank row: a PNG has at least one.
    const qint64 rows = qMax<qint64>(bands.rows(), 1);
    PaperPng png(pngPath);
    const Outcome<Done> opened = png.open(bands.width(), rows);
    if (opened.failed())
        return opened.failure();
    const qint64 bandCount = (rows + band.height() - 1) / band.height();
    for (qint64 i = 0; i < bandCount; ++i) {
        const qint64 top = i * band.height();
        if (!bands.draw(job, top, band))
            return cannotRead(job);
        const int bandRows = int(qMin<qint64>(band.height(), rows - top));
        for (int y = 0; y < bandRows; ++y) {
            const Outcome<Done> written = png.writeRow(band.constScanLine(y));
            if (written.failed())
                return written.failure();
        }
    }
    const Outcome<Done> committed = png.commit();
    if (committed.failed())
        return committed.failure();
    return JobDrawn{bands.hasPictures()};
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv, bool drawsPaper)
{
    if (!drawsPaper)
        return std::make_unique<QCoreApplication>(argc, argv);
    // The paper is only ever drawn into files: a display, even one named but out of
    // reach, has nothing to add, and a platform that cannot start aborts the program.
    // Windows's own platform needs no display.
    qputenv("QT_QPA_PLATFORM", VELKORA_DRAWING_PLATFORM);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace velkora
