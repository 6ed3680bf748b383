#ifndef VELKORA_SUPPORT_FILESTREAM_H
#define VELKORA_SUPPORT_FILESTREAM_H

// A file opened by its name as a C stream, for libraries that read through one (libpng).
// The name goes to the system whole: on Windows through the wide-character call, since
// its 8-bit form in the ANSI code page loses what the code page has no character for.
// The build takes fileStream_posix.cpp or fileStream_windows.cpp.

#include <QtCore/QString>

#include <cstdio>

namespace velkora {

// Binary, for reading; nullptr with errno telling why.
std::FILE *openForReading(const QString &path);

} // namespace velkora

#endif
