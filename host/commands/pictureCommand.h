#ifndef VELKORA_HOST_COMMANDS_PICTURECOMMAND_H
#define VELKORA_HOST_COMMANDS_PICTURECOMMAND_H

// What image and print share for a picture: the options that bring it onto the line,
// and its file read once for its header and its dots, with a warning when only the
// first of its frames goes on paper.

#include "pictureFile.h"
#include "outcome.h"

#include <QtCore/QCommandLineParser>
#include <QtGui/QImage>

namespace velkora {

// --width, --fit, --dither, --center and --max-pixels.
void addPictureOptions(QCommandLineParser &parser);
// What they say; the file is left for the command to name.
Outcome<PictureOptions> pictureOptions(const QCommandLineParser &parser);

struct PictureItem
{
    // As the user named it, "-" for standard input.
    QString file;
    // A name that opens it afresh (see SpooledInputs).
    QString path;
    // The dot rows of the job before it.
    qint64 paperBefore = 0;
    double maxPaperMetres = 0;
    // Whether more of the job follows it.
    bool moreFollows = false;
};

// The dots of the picture, refused before its first row is decoded when the job would
// then take more paper than maxPaperMetres, its rows and its paper feed counted. With noPictureIsText, a file that is
// no picture at all (see PictureFile::noPicture) gives a null image and no failure: print reads it as text.
Outcome<QImage> commandPictureDots(const PictureOptions &options, const PictureItem &item, bool noPictureIsText);

} // namespace velkora

#endif
