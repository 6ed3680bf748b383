#ifndef VELKORA_SUPPORT_FILEIDENTITY_H
#define VELKORA_SUPPORT_FILEIDENTITY_H

// Which regular file a name leads to, the same however it is named: a hard link, a
// symbolic link, ./r.txt for r.txt. The device and inode on POSIX; the volume's serial
// number and the file's index on Windows. The build takes fileIdentity_posix.cpp or
// fileIdentity_windows.cpp.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

namespace velkora {

struct FileIdentity
{
    quint64 volume = 0;
    quint64 file = 0;

    bool operator==(const FileIdentity &other) const { return volume == other.volume && file == other.file; }
};

// None for what is not there or is no regular file.
std::optional<FileIdentity> regularFileIdentity(const QString &path);

// An open regular file as it is now: which file, how long, when last written. Two
// readings of an input that differ in any of them did not read the same bytes.
struct FileState
{
    FileIdentity identity;
    qint64 size = 0;
    // In the system's own units, compared only with another reading.
    qint64 written = 0;
    qint64 changed = 0;

    bool operator==(const FileState &other) const
    {
        return identity == other.identity && size == other.size && written == other.written && changed == other.changed;
    }
};

// descriptor as QFile::handle() gives it (the C runtime's on Windows); none for what is
// no regular file.
std::optional<FileState> regularFileState(int descriptor);

// Standard input or output, when the shell made it a regular file.
enum class StandardStream { input, output };
std::optional<FileIdentity> regularFileIdentity(StandardStream stream);

} // namespace velkora

#endif
