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
// The whole of path, or of standard input for "-".
Outcome<QByteArray> readInput(const QString &path);

// Standard output, unbuffered on its descriptor: a failed write shows at once, not
// unseen at exit.
bool openStandardOutput(QFile &file);

} // namespace velkora

#endif
