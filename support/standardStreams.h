#ifndef VELKORA_SUPPORT_STANDARDSTREAMS_H
#define VELKORA_SUPPORT_STANDARDSTREAMS_H

// On the command line "-" stands for standard input or standard output.

#include "outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

namespace velkora {

extern const QString standardStreamName;

// "standard input" for "-", the path itself otherwise.
QString inputName(const QString &path);

// Opens path, or standard input for "-", to read.
bool openInput(QFile &file, const QString &path);
// The next piece of an input openInput opened, path as the user gave it: at most size
// bytes, 0 at its end. A regular file (regularFile, as regularFileState told it once the
// input was open: under Wine each asking is a round trip to the mount manager) is read
// through the toolkit; a pipe, a terminal or a FIFO as readWaiting (terminalInput.h)
// reads it, so that a stop ends the wait for its next bytes.
Outcome<qint64> readInputPiece(QFile &input, const QString &path, bool regularFile, char *data, qint64 size);

// A line for the user on standard error: by its characters on a Windows console, else
// in the system's 8-bit encoding. The line break is added.
void writeMessageLine(const QString &line);

// Standard output, unbuffered on its descriptor: a failed write shows at once, not
// unseen at exit.
bool openStandardOutput(QFile &file);

} // namespace velkora

#endif
