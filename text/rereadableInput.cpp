/*
 * Lets inputs that can be read only once be read again, by keeping their bytes in an InputSpool.
 * SpooledInputs copies such inputs whole beforehand and lists the copies in one table by name; a
 * RereadableInput looks there at its first reading, and otherwise opens the input and fills the
 * shared spool as it reads. A reading is start, read until it gives 0, then finish. The first must
 * reach that 0, which sets the end of the copy, and a SpooledInputs must outlive the readers of
 * its copies.
 */
#include "rereadableInput.h"

#include "standardStreams.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <limits>

namespace velkora {

namespace {

const qint64 pieceBytes = 64 * 1024;

// The copies SpooledInputs holds, by the name the user gave.
QHash<QString, const InputSpool *> &wholeCopies()
{
    static QHash<QString, const InputSpool *> copies;
    return copies;
}

Failure unreadableInput(const QString &file, const QFile &input)
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(inputName(file), input.errorString()));
}

} // namespace

SpooledInputs::~SpooledInputs()
{
    // The table does not own the copies. Its entries go here, before the members and with them the
    // spools are destroyed, so none is left pointing at a freed copy.
    for (const QString &file : files)
        wholeCopies().remove(file);
}

Outcome<QString> SpooledInputs::path(const QString &file)
{
    return path(file, std::numeric_limits<qint64>::max(), nullptr);
}

Outcome<QString> SpooledInputs::path(const QString &file, qint64 maxBytes,
                                     const std::function<Failure(qint64)> &tooLong)
{
    // A name already copied is answered from its copy, since reading standard input again would
    // not give the same bytes.
    if (const InputSpool *kept = wholeCopies().value(file))
        return kept->path();
    // A file that is not there, or a folder, is left for its reader to refuse.
    const QFileInfo info(file);
    if (file != standardStreamName && (!info.exists() || info.isFile() || info.isDir()))
        return file;
    QFile input;
    if (file != standardStreamName)
        input.setFileName(file);
    if (!openInput(input, file))
        return unreadableInput(file, input);

    const bool regular = bool(regularFileState(input.handle()));
    auto spool = std::make_unique<InputSpool>();
    QByteArray piece(int(pieceBytes), Qt::Uninitialized);
    for (;;) {
        // One byte past the limit tells a copy of maxBytes from a longer one.
        const qint64 room = maxBytes - spool->size();
        // With maxBytes 100 and an empty spool this asks for 101 bytes: 100 still fit, 101 are too
        // long. The sum room + 1 is formed only for a small room, so the largest qint64 as limit
        // does not overflow.
        const Outcome<qint64> got = readInputPiece(input, file, regular, piece.data(),
                                                   room < pieceBytes ? room + 1 : pieceBytes);
        if (got.failed())
            return got.failure();
        if (spool->size() + got.value() > maxBytes)
            return tooLong(maxBytes);
        const Outcome<Done> kept = spool->append(piece.constData(), got.value());
        if (kept.failed())
            return kept.failure().about(inputName(file));
        if (got.value() == 0)
            break;
    }
    // Listed only once read to its end. The pointer stays good after the move below, which hands
    // over ownership but leaves the spool where it is.
    wholeCopies().insert(file, spool.get());
    files.push_back(file);
    spools.push_back(std::move(spool));
    return spools.back()->path();
}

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
    return unreadableInput(file, input);
}

Outcome<Done> RereadableInput::start()
{
    ++readings;
    position = 0;
    // A copy made by SpooledInputs holds this input alone, so spoolStart stays 0 and the end is
    // the copy's size.
    if (readings == 1 && (copy = wholeCopies().value(file)))
        spoolEnd = copy->size();
    else if (spooled)
        copy = &spool;
    if (copy)
        return done;
    if (readings == 1 && file != standardStreamName && QFileInfo(file).isDir())
        return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: it is a folder").arg(name()));
    if (!openInput(input, file))
        return unreadable();
    // A file that kept its identity, size and times holds what it held.
    const std::optional<FileState> now = regularFileState(input.handle());
    regular = bool(now);
    if (readings == 1) {
        // Standard input's read position is shared with whoever started the program.
        spooled = file == standardStreamName || !now;
        // Inputs share the spool, so this one begins where the earlier ones ended; each must be
        // read to its end before the next one's first reading.
        spoolStart = spool.size();
        identity = now;
        return done;
    }
    if (!now || !identity || !(*now == *identity))
        return Failure(ExitStatus::Input, QStringLiteral("%1 changed while it was printed").arg(name()));
    return done;
}

Outcome<qint64> RereadableInput::read(char *data, qint64 size)
{
    if (copy) {
        // The size is cut to this input's own part of the spool: with a part from 100 to 140 and
        // position 30, it reads at 130 and at most 10 bytes, then 0 at the end.
        const Outcome<qint64> got = copy->read(spoolStart + position, data,
                                               qMin(size, spoolEnd - spoolStart - position));
        if (got.failed())
            return got.failure().about(name());
        position += got.value();
        return got;
    }
    const Outcome<qint64> got = readInputPiece(input, file, regular, data, size);
    if (got.failed() || !spooled || readings > 1)
        return got;
    const Outcome<Done> kept = spool.append(data, got.value());
    if (kept.failed())
        return kept.failure().about(name());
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
    // Each input is held by pointer, so the addresses in inputs stay good while kept grows.
    for (const QString &file : files) {
        kept.push_back(std::make_unique<RereadableInput>(file, spool));
        inputs.append(kept.back().get());
    }
}

} // namespace velkora
