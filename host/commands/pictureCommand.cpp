#include "pictureCommand.h"

#include "paperLimit.h"
#include "options.h"
#include "pictureDots.h"
#include "standardStreams.h"

#include "paperRows.h"
#include "printerBytes.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstdio>

namespace velkora {

namespace {

// The paper the plug-in feeds after a picture's rows.
qint64 paperFeedDots()
{
    return paperDots(QVector<QByteArray>(paperFeedChunks, lineBreakChunk()));
}

} // namespace

void addPictureOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("width"),
                      QStringLiteral("Widest the picture prints, in dots, at most %1 (default: %1).").arg(dotsPerLine),
                      QStringLiteral("DOTS"), QString::number(dotsPerLine)});
    parser.addOption({QStringLiteral("fit"), QStringLiteral("Scale a narrower picture up to the width too.")});
    parser.addOption({QStringLiteral("dither"),
                      QStringLiteral("floyd-steinberg (default), atkinson, or threshold[=N] (N from 0 to 255, "
                                     "default 128: pixels at least that light stay blank)."),
                      QStringLiteral("METHOD"), QStringLiteral("floyd-steinberg")});
    parser.addOption({QStringLiteral("center"), QStringLiteral("Print a narrower picture in the middle of the line.")});
    parser.addOption({QLatin1String(maxPixelsSetting),
                      QStringLiteral("The most pixels a picture may have, as its file declares it and as it prints; "
                                     "a larger one is refused before it is decoded (default: %1).")
                          .arg(defaultMaxPixels),
                      QStringLiteral("N"), QString::number(defaultMaxPixels)});
}

Outcome<PictureOptions> pictureOptions(const QCommandLineParser &parser)
{
    PictureOptions options;
    const Outcome<int> width = integerOption(parser, QStringLiteral("width"), 8, dotsPerLine);
    if (width.failed())
        return width.failure();
    options.width = width.value();
    const Outcome<Dithering> dithering = ditheringFromName(parser.value(QStringLiteral("dither")));
    if (dithering.failed())
        return dithering.failure();
    options.dithering = dithering.value();
    options.fit = parser.isSet(QStringLiteral("fit"));
    options.center = parser.isSet(QStringLiteral("center"));
    const Outcome<int> maxPixels = integerOption(parser, QLatin1String(maxPixelsSetting), 1, mostMaxPixels);
    if (maxPixels.failed())
        return maxPixels.failure();
    options.maxPixels = maxPixels.value();
    return options;
}

Outcome<QImage> commandPictureDots(const PictureOptions &options, const PictureItem &item, bool noPictureIsText)
{
    PictureOptions picture = options;
    picture.file = item.path;
    picture.name = inputName(item.file);
    // Its rows are known from its header: a picture too long is refused before it costs
    // the decoding.
    picture.checkRows = [&item](qint64 rows) -> Outcome<Done> {
        const Outcome<QString> within = paperWithinLimit(item.paperBefore + rows + paperFeedDots(), item.maxPaperMetres,
                                                         item.moreFollows ? JobPaper::soFar : JobPaper::whole);
        if (within.failed())
            return within.failure();
        return done;
    };
    // A file that print cannot read may be text as well as a picture: not "the picture".
    if (noPictureIsText && QFileInfo(item.path).isDir())
        return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: it is a folder").arg(picture.name));
    QFile readable(item.path);
    if (noPictureIsText && !readable.open(QIODevice::ReadOnly))
        return Failure(ExitStatus::Input,
                       QStringLiteral("cannot read %1: %2").arg(picture.name, readable.errorString()));
    PictureFile file(picture);
    const Outcome<Done> opened = file.open();
    if (opened.failed() && noPictureIsText && file.noPicture())
        return QImage();
    if (opened.failed())
        return opened.failure();
    const Outcome<QImage> dots = pictureDots(file);
    if (!dots.failed() && file.frames() > 1)
        std::fprintf(stderr, "velkora-print: %s has %d frames; printing the first\n",
                     file.name().toLocal8Bit().constData(), file.frames());
    return dots;
}

} // namespace velkora
