#ifndef VELKORA_SUPPORT_FILEWRITING_H
#define VELKORA_SUPPORT_FILEWRITING_H

// Bytes written to an open file's descriptor (the C runtime's on Windows, as the
// toolkit's handle() gives it) and the file synced to the disk, each with the system's
// reason for a failure: the toolkit's file layer loses it (a full disk, a file-size
// limit) on the way up. The build takes fileWriting_posix.cpp or fileWriting_windows.cpp.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cerrno>
#include <cstring>

namespace velkora {

// The C library's reason for a failed write, where a pipe whose reader is gone says so
// ("Broken pipe" alone tells a person little).
inline QString writeErrorText(int error)
{
    if (error == EPIPE)
        return QStringLiteral("the reader closed it (broken pipe)");
    return QString::fromLocal8Bit(std::strerror(error));
}

// All of size bytes, counting in written what went; the reason, or an empty string.
QString writeAll(int descriptor, const char *data, qint64 size, qint64 &written);
// The file's bytes on the disk; the reason, or an empty string.
QString syncToDisk(int descriptor);

} // namespace velkora

#endif
