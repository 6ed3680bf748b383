#ifndef VELKORA_HOST_COMMANDS_PICTURECOMMANDOPTIONS_H
#define VELKORA_HOST_COMMANDS_PICTURECOMMANDOPTIONS_H

// The options that bring a picture onto the line, for every command that prints one.

#include "picture/pictureOptions.h"
#include "support/outcome.h"

#include <QtCore/QCommandLineParser>

namespace velkora {

// --width, --fit, --dither, --center and --max-pixels.
void addPictureOptions(QCommandLineParser &parser);
// What they say; the file is left for the command to name.
Outcome<PictureOptions> pictureOptions(const QCommandLineParser &parser);

// The picture read from path, a name that opens it afresh (see SpooledInputs), and
// called file in messages; refused before its first row is decoded when, after
// paperBefore dot rows of the job, it would take more paper than maxPaperMetres.
PictureOptions pictureFrom(const PictureOptions &options, const QString &file, const QString &path, qint64 paperBefore,
                           double maxPaperMetres);

} // namespace velkora

#endif
