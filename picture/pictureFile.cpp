#include "pictureFile.h"

#include "pngReader.h"
#include "processControl.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>

#include <cmath>

namespace velkora {

namespace {

// Signatures that no line of text begins with; shorter ones ("BM", "P1") may.
const char pngSignature[] = "\x89PNG\r\n\x1a\n";
const char *const longSignatures[] = {pngSignature, "GIF8", "\xFF\xD8\xFF"};

// "12.0 megapixels"; below a megapixel, where a tenth says nothing, "35840 in all".
QString pixelCount(qint64 pixels)
{
    if (pixels < 1000 * 1000)
        return QStringLiteral("%1 in all").arg(pixels);
    return QStringLiteral("%1 megapixels").arg(double(pixels) / 1e6, 0, 'f', 1);
}

Failure overLimit(const QString &what, qint64 width, qint64 height, qint64 maxPixels)
{
    return Failure(ExitStatus::Input, QLatin1String(maxPixelsSetting),
                   {QStringLiteral("%1 %2 x %3 pixels (%4), over ")
                        .arg(what)
                        .arg(width)
                        .arg(height)
                        .arg(pixelCount(width * height)),
                    QStringLiteral(" %1").arg(maxPixels)});
}

// The size rule for the picture as the options bring it onto the line.
PrintedSize printedSizeFor(const QSize &size, const PictureOptions &options)
{
    if (options.crop)
        return {size.width(), size.height()};
    return printedSize(size, options.width, options.fit);
}

} // namespace

PrintedSize printedSize(const QSize &size, int width, bool fit)
{
    if (size.width() <= width && !fit)
        return {size.width(), size.height()};
    const qint64 height = std::llround(double(size.height()) * width / size.width());
    return {width, qMax<qint64>(1, height)};
}

QString supportedPictureFormats()
{
    QStringList formats;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        formats.append(QString::fromLatin1(format).toLower());
    formats.sort();
    formats.removeDuplicates();
    return formats.join(QStringLiteral(", "));
}

Failure unreadable(const QString &file, const QString &why)
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read the picture %1: %2").arg(file, why));
}

PictureFile::PictureFile(const PictureOptions &options, Reading reading) : given(options), reading(reading)
{
}

PictureFile::~PictureFile() = default;

QString PictureFile::name() const
{
    return given.name.isEmpty() ? given.file : given.name;
}

bool PictureFile::readsRows() const
{
    return png && png->opening() == PngReader::Opened;
}

Outcome<Done> PictureFile::open()
{
    const QFileInfo info(given.file);
    if (info.isDir())
        return unreadable(name(), QStringLiteral("it is a folder"));
    if (info.isFile() && info.size() == 0) {
        notAPicture = true;
        return unreadable(name(), QStringLiteral("the file is empty"));
    }
    device.setFileName(given.file);
    if (!device.open(QIODevice::ReadOnly))
        return unreadable(name(), device.errorString());
    const QByteArray head = device.peek(8);

    if (reading == RowsWherePossible && head.startsWith(QByteArray(pngSignature, 8))) {
        // Read by libpng or refused: the toolkit's reader, given the same file, gives no
        // size past a million pixels each way and decodes otherwise.
        png = std::make_unique<PngReader>(given.file);
        if (png->opening() == PngReader::NotOpened)
            return unreadable(name(), png->error());
        if (png->opening() == PngReader::Unreadable || png->opening() == PngReader::NotPng)
            return unreadable(name(),
                              QStringLiteral("its header gives no size (damaged or cut short: %1)").arg(png->error()));
        // libpng gives the size of a PNG of any size; the toolkit's, beyond a million
        // pixels each way, none.
        size = png->size();
    }
    if (!readsRows()) {
        const Outcome<Done> opened = openToolkitReader(head);
        if (opened.failed())
            return opened;
    }

    printed = printedSizeFor(size, given);
    if (qint64(size.width()) * size.height() > given.maxPixels)
        return overLimit(QStringLiteral("the picture %1 is").arg(name()), size.width(), size.height(), given.maxPixels);
    if (printed.width * printed.height > given.maxPixels)
        return overLimit(QStringLiteral("the picture %1 scaled to %2 dots wide is").arg(name()).arg(printed.width),
                         printed.width, printed.height, given.maxPixels);
    return given.checkRows ? given.checkRows(printed.height) : done;
}

Outcome<Done> PictureFile::openToolkitReader(const QByteArray &head)
{
    bool longSignature = false;
    for (const char *signature : longSignatures)
        longSignature = longSignature || head.startsWith(signature);
    // Some format readers complain on standard error about what is not theirs, and
    // libpng about the header it reads.
    const SilencedStandardError quiet;
    // By content alone, never by the name: a receipt.png that holds text is text.
    const QByteArray format = QImageReader::imageFormat(&device);
    device.seek(0);
    if (format.startsWith("svg") && !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const bool text = svgHoldsText(device);
        device.seek(0);
        if (text)
            return Failure(ExitStatus::Input, QStringLiteral("the picture %1 holds text, which velkora-print does not "
                                                             "draw; turn its text into paths")
                                                  .arg(name()));
    }
    reader = std::make_unique<QImageReader>(&device, format);
    // A camera stores its JPEG as the sensor saw it and says in EXIF how it was held.
    reader->setAutoTransform(true);
    if (format.isEmpty()) {
        notAPicture = !longSignature;
        return unreadable(name(), QStringLiteral("not a picture format the toolkit reads"));
    }
    const QSize stored = reader->size();
    if (!stored.isValid() && size.isEmpty()) {
        notAPicture = !longSignature;
        return unreadable(name(), reader->error() == QImageReader::UnknownError
                                      ? QStringLiteral("its header gives no size (damaged or cut short)")
                                      : reader->errorString());
    }
    turned = reader->transformation() & QImageIOHandler::TransformationRotate90;
    if (size.isEmpty())
        size = turned ? stored.transposed() : stored;
    frameCount = qMax(1, reader->imageCount());
    return done;
}

Outcome<QImage> PictureFile::decoded()
{
    const SilencedStandardError quiet;
    // The reader scales the stored picture, before it turns it.
    if (printed.width != size.width()) {
        const QSize scaled(int(printed.width), int(printed.height));
        reader->setScaledSize(turned ? scaled.transposed() : scaled);
    }
    QImage picture;
    if (!reader->read(&picture))
        return unreadable(name(), reader->errorString());
    if (picture.isNull())
        return unreadable(name(), QStringLiteral("it decodes to no picture"));
    // A reader that could not scale as it read leaves it to be done here, by the same rule.
    const PrintedSize wanted = printedSizeFor(picture.size(), given);
    if (wanted.width != picture.width() || wanted.height != picture.height()) {
        const QSize scaled(int(wanted.width), int(wanted.height));
        picture = picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (picture.isNull())
            return Failure(ExitStatus::Memory, QStringLiteral("memory exhausted scaling the picture %1 to %2 x %3")
                                                   .arg(name())
                                                   .arg(scaled.width())
                                                   .arg(scaled.height()));
    }
    return picture;
}

Outcome<std::unique_ptr<LightnessSource>> PictureFile::lightness()
{
    if (!readsRows()) {
        const Outcome<QImage> picture = decoded();
        if (picture.failed())
            return picture.failure();
        return std::unique_ptr<LightnessSource>(new LightnessReader(picture.value()));
    }
    if (!png->begin())
        return unreadable(name(), png->error());
    std::unique_ptr<LightnessSource> rows(png.release());
    if (printed.width == size.width() && printed.height == size.height())
        return rows;
    return std::unique_ptr<LightnessSource>(new ScaledLightness(std::move(rows), int(printed.width),
                                                                int(printed.height)));
}

} // namespace velkora
