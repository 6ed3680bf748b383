#ifndef VELKORA_PICTURE_PICTUREFILE_H
#define VELKORA_PICTURE_PICTUREFILE_H

// A picture file, read once for what its header says (its format, its size, how it is
// turned, its frames) and held to the limits before any row of it is decoded: a few
// kilobytes of PNG can declare ten gigapixels. Then its rows, at the size it prints at:
// a PNG's a band of rows at a time (see PngReader), any other picture's (an
// interlaced PNG's too) decoded whole by the toolkit, turned as its EXIF orientation
// says, of an animation the first frame.

#include "dithering.h"
#include "jobLimits.h"
#include "lightness.h"
#include "outcome.h"

#include "printerBytes.h"

#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <memory>

class QImageReader;

namespace velkora {

// Whether an SVG picture holds text (svgText.cpp). The toolkit draws SVG text with the
// fonts of a GUI application, and without one it crashes; velkora-print's printing
// commands run without one, so a picture with text is refused before the toolkit draws
// it. Reads the document from where the device stands, a piece at a time,
// gzip-compressed (.svgz) or not: true at its first text or textArea element. A document
// that is no XML holds none; the toolkit's reader says what is wrong with it.
bool svgHoldsText(QIODevice &device);

class PngReader;

// Given the rows a picture prints, before any of them is decoded: a failure refuses it.
using PrintedRowsCheck = std::function<Outcome<Done>(qint64 rows)>;

// How a picture file is brought onto the printer's line.
struct PictureOptions
{
    QString file;
    // The name messages give it, where file is a copy (of a pipe, say); empty: file.
    QString name;
    // Widest the picture prints, in dots, from 8 to the printer's line.
    int width = dotsPerLine;
    // Scale a narrower picture up to width too.
    bool fit = false;
    // A narrower picture in the middle of the line, not at its start.
    bool center = false;
    // At its own size, a wider picture cut to the middle of the line: width and fit
    // are not used.
    bool crop = false;
    Dithering dithering;
    // The most pixels the picture may have, as its file declares it and as it prints.
    qint64 maxPixels = defaultMaxPixels;
    // May be empty.
    PrintedRowsCheck checkRows;
};

// In 64 bits: a tall, narrow picture scaled up to the line outgrows an int.
struct PrintedSize
{
    qint64 width = 0;
    qint64 height = 0;
};

// The one size rule. Wider than width: scaled down to it; narrower: kept, or with fit
// scaled up to it. The proportions stay, and a picture never shrinks to nothing.
PrintedSize printedSize(const QSize &size, int width, bool fit);

// The formats the toolkit here reads, as --help names them: lower case, each once,
// sorted, separated by ", ".
QString supportedPictureFormats();

// The input failure for a picture that cannot be read, and why.
Failure unreadable(const QString &file, const QString &why);

class PictureFile
{
public:
    enum Reading { RowsWherePossible, WholeByTheToolkit };

    explicit PictureFile(const PictureOptions &options, Reading reading = RowsWherePossible);
    ~PictureFile();
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    const PictureOptions &options() const { return given; }
    // The name messages give it.
    QString name() const;

    // Reads the header and holds it to the limits. A folder, an empty file, a file that is
    // no picture or cannot be read, a picture over the limits: a failure.
    Outcome<Done> open();
    // After a failed open: nothing in the file says picture. It is empty, or begins with no signature
    // of a format the toolkit reads, or only with a short one that a line of text may
    // begin with too ("BM", "P1") and no header that gives a size. A file that begins as a
    // PNG, a GIF or a JPEG is a picture, damaged or not.
    bool noPicture() const { return notAPicture; }
    // After open: 1 for a still picture, and for a file whose reader cannot tell.
    int frames() const { return frameCount; }
    // After open: whether lightness() decodes a row at a time.
    bool readsRows() const;

    // After open, once: the rows at the size the picture prints at. Rows that cannot be
    // decoded end the reading, and its error() says why.
    Outcome<std::unique_ptr<LightnessSource>> lightness();

private:
    Outcome<Done> openToolkitReader(const QByteArray &head);
    Outcome<QImage> decoded();

    const PictureOptions given;
    const Reading reading;
    QFile device;
    std::unique_ptr<PngReader> png;
    std::unique_ptr<QImageReader> reader;
    bool notAPicture = false;
    bool turned = false;
    QSize size;
    PrintedSize printed;
    int frameCount = 1;
};

} // namespace velkora

#endif
