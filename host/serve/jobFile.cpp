#include "jobFile.h"

#include "fileSystem.h"

#include <QtCore/QFileInfo>

#include <unistd.h>

namespace velkora {

bool isStillNamed(int descriptor, const QString &path)
{
    const std::optional<FileState> opened = regularFileState(descriptor);
    const std::optional<FileIdentity> named = regularFileIdentity(path);
    return opened && named && opened->identity == *named && !QFileInfo(path).isSymLink();
}

JobFile::JobFile(const QDir &folder, int number, const QString &name, int descriptor)
    : folder(folder)
    , jobNumber(number)
    , descriptor(descriptor)
    , name(name)
{
}

JobFile::~JobFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

QString JobFile::path() const
{
    return folder.filePath(name);
}

Outcome<Done> JobFile::write(const char *data, qint64 size)
{
    const QString why = writeAll(descriptor, data, size, bytesWritten);
    if (!why.isEmpty())
        return Failure(ExitStatus::Output, QStringLiteral("cannot write %1: %2").arg(path(), why));
    return done;
}

Outcome<Done> JobFile::rename(const QString &newName)
{
    const QString why = renameWithoutReplacing(path(), folder.filePath(newName));
    if (!why.isEmpty())
        return Failure(ExitStatus::Output, why);
    name = newName;
    // The lock goes only now that the file has left its temporary name.
    ::close(descriptor);
    descriptor = -1;
    return done;
}

} // namespace velkora
