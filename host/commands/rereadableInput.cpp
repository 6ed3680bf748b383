/*
 * Lets an input be read more than once and give the same bytes each time. A reading is start, then
 * read until it gives 0, then finish. A regular file is opened anew and must not have changed
 * since the first reading; anything else is copied into a spool during its first reading and read
 * from there afterwards.
 */
#include "rereadableInput.h"

#include "support/standardStreams.h"

#include <QtCore/QFileInfo>

namespace velkora {

namespace {

// A file that kept its device, inode, size and change time holds what it held.
bool sameFile(const struct stat &first, const struct stat &now)
{
    // Size alone would miss a rewrite of the same length, and the inode tells a file that was
    // replaced under the same name.
    return first.st_dev == now.st_dev && first.st_ino == now.st_ino && first.st_size == now.st_size
           && first.st_mtim.tv_sec == now.st_mtim.tv_sec && first.st_mtim.tv_nsec == now.st_mtim.tv_nsec
           && first.st_ctim.tv_sec == now.st_ctim.tv_sec && first.st_ctim.tv_nsec == now.st_ctim.tv_nsec;
}

} // namespace

RereadableInput::RereadableInput(const QString &path, InputSpool &inputSpool) : file(path), spool(inputSpool)
{
    if (file != standardStreamName)
        input.setFileName(file);
}

QString RereadableInput::name() const
{
    return inputName(file);
}

Failure RereadableInput::unreadable() const
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(name(), input.errorString()));
}

Outcome<Done> RereadableInput::start()
{
    ++readings;
    position = 0;
    if (readings > 1 && spooled)
        return done;
    if (readings == 1 && file != standardStreamName && QFileInfo(file).isDir())
        return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: it is a folder").arg(name()));
    if (!openInput(input, file))
        return unreadable();
    struct stat now;
    const bool known = ::fstat(input.handle(), &now) == 0;
    if (readings == 1) {
        // Standard input's read position is shared with whoever started the program.
        spooled = file == standardStreamName || !known || !S_ISREG(now.st_mode);
        // The spool is shared: if an earlier input left 100 bytes in it, this one starts at 100.
        // One input's first reading must end before the next begins, or their bytes would mix.
        spoolStart = spool.size();
        identity = now;
        return done;
    }
    if (!known || !sameFile(identity, now))
        return Failure(ExitStatus::Input, QStringLiteral("%1 changed while it was printed").arg(name()));
    return done;
}

Outcome<qint64> RereadableInput::readFile(char *data, qint64 size)
{
    const qint64 got = input.read(data, size);
    if (got < 0)
        return unreadable();
    return got;
}

Outcome<qint64> RereadableInput::read(char *data, qint64 size)
{
    // The size is cut to what is left of this input: from 100 to 150 with 40 bytes read, at most
    // 10 more, then 0 at the end.
    if (readings > 1 && spooled) {
        const Outcome<qint64> got = spool.read(spoolStart + position, data,
                                               qMin(size, spoolEnd - spoolStart - position));
        if (got.failed())
            return got.failure().about(name());
        position += got.value();
        return got;
    }
    const Outcome<qint64> got = readFile(data, size);
    if (got.failed() || !spooled || readings > 1)
        return got;
    const Outcome<Done> kept = spool.append(data, got.value());
    if (kept.failed())
        return kept.failure().about(name());
    // Only a read that gives 0 sets the end, so the first reading has to go all the way.
    if (got.value() == 0)
        spoolEnd = spool.size();
    return got;
}

void RereadableInput::finish()
{
    input.close();
}

RereadableInputs::RereadableInputs(const QStringList &files)
{
    // kept owns the inputs and the list holds plain pointers to them, which stay valid while kept
    // grows.
    for (const QString &file : files) {
        kept.push_back(std::make_unique<RereadableInput>(file, spool));
        inputs.append(kept.back().get());
    }
}

} // namespace velkora
