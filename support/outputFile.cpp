#include "outputFile.h"

#include "fileSystem.h"
#include "standardStreams.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace velkora {

namespace {

// libpng hands over a few kilobytes at a time, and a chunk's header and check as a few
// bytes each: written as they come, that would be a system call for each.
const int pieceBytes = 64 * 1024;

} // namespace

OutputFile::OutputFile(const QString &path) : path(path)
{
}

OutputFile::~OutputFile() = default;

Failure OutputFile::failure(const QString &why) const
{
    const QString where = path == standardStreamName ? QStringLiteral("standard output") : path;
    return Failure(ExitStatus::Output, QStringLiteral("cannot write %1: %2").arg(where, why));
}

Failure OutputFile::failure() const
{
    if (!writeError.isEmpty())
        return failure(writeError);
    return failure(file ? file->errorString() : QStringLiteral("not opened"));
}

Outcome<Done> OutputFile::open()
{
    if (path == standardStreamName) {
        auto out = std::make_unique<QFile>();
        const bool opened = openStandardOutput(*out);
        file = std::move(out);
        return opened ? Outcome<Done>(done) : failure();
    }
    file = std::make_unique<QSaveFile>(path);
    return file->open(QIODevice::WriteOnly) ? Outcome<Done>(done) : failure();
}

// Through the descriptor: the toolkit takes a write cut short by a full disk for a
// whole one of fewer bytes, and keeps no reason for it.
Outcome<Done> OutputFile::writePending()
{
    if (!file)
        return failure();
    qint64 written = 0;
    writeError = writeAll(file->handle(), pending.constData(), pending.size(), written);
    if (!writeError.isEmpty())
        return failure(writeError);
    pending.clear();
    return done;
}

Outcome<Done> OutputFile::write(const char *data, qint64 size)
{
    pending.append(data, int(size));
    return pending.size() < pieceBytes ? Outcome<Done>(done) : writePending();
}

Outcome<Done> OutputFile::commit()
{
    const Outcome<Done> written = writePending();
    if (written.failed())
        return written;
    QSaveFile *saved = qobject_cast<QSaveFile *>(file.get());
    if (!saved)
        return done;
    // Synced before the rename: after a crash the name holds the whole drawing or the
    // one before it.
    const QString why = syncToDisk(saved->handle());
    if (!why.isEmpty()) {
        saved->cancelWriting();
        return failure(why);
    }
    if (!saved->commit())
        return failure();
    return done;
}

} // namespace velkora
