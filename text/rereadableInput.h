#ifndef VELKORA_TEXT_REREADABLEINPUT_H
#define VELKORA_TEXT_REREADABLEINPUT_H

// One input of a job that is read from its start twice: once to check and count the
// job, once more to print it.

#include "fileSystem.h"
#include "terminalInput.h"
#include "outcome.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velkora {

// Inputs read to their end before any reader of them begins, each into a spool of its
// own: a picture reader takes a name and opens it more than once, and print reads a
// file's first bytes to tell a picture from text. Standard input and anything that is
// not a regular file (a pipe, a device) can be read only once, so they are kept; a
// RereadableInput of a kept input then reads the copy under the input's own name.
class SpooledInputs
{
public:
    SpooledInputs() = default;
    ~SpooledInputs();
    SpooledInputs(const SpooledInputs &) = delete;
    SpooledInputs &operator=(const SpooledInputs &) = delete;

    // A name to open file by, as often as need be: the file itself when it is a regular
    // file, else its copy. A copy takes at most maxBytes; past that, the failure
    // tooLong(maxBytes) gives. A temporary folder that takes no more is an output
    // failure.
    Outcome<QString> path(const QString &file, qint64 maxBytes, const std::function<Failure(qint64)> &tooLong);
    Outcome<QString> path(const QString &file);

private:
    std::vector<QString> files;
    std::vector<std::unique_ptr<InputSpool>> spools;
};

class RereadableInput
{
public:
    // file is a path, or "-" for standard input; spool keeps what can be read only once.
    RereadableInput(const QString &file, InputSpool &spool);
    RereadableInput(const RereadableInput &) = delete;
    RereadableInput &operator=(const RereadableInput &) = delete;

    // "standard input" or the path, for messages.
    QString name() const;

    // Begins a reading at the first byte. The first reading opens the input; standard
    // input and anything that is not a regular file (a pipe, a device) is copied into
    // the spool as it is read, and read from there afterwards (from the first reading
    // on, where SpooledInputs already holds it). A regular file is
    // opened again by its name, and must still be the same file, unchanged.
    Outcome<Done> start();
    // Up to size bytes; 0 at the end.
    Outcome<qint64> read(char *data, qint64 size);
    // Closes the file until the next reading.
    void finish();

private:
    Failure unreadable() const;

    QString file;
    InputSpool &spool;
    // Where the copy is read from: spool, or the one SpooledInputs made.
    const InputSpool *copy = nullptr;
    QFile input;
    // Whether the input open is a regular file, once it is open.
    bool regular = false;
    int readings = 0;
    bool spooled = false;
    // Where it lies in the spool, once spooled to its end.
    qint64 spoolStart = 0;
    qint64 spoolEnd = -1;
    qint64 position = 0;
    std::optional<FileState> identity;
};

// A job's inputs, each read again from its first byte whenever asked; standard input
// and other inputs that can be read only once share one spool.
class RereadableInputs
{
public:
    explicit RereadableInputs(const QStringList &files);

    const QVector<RereadableInput *> &all() const { return inputs; }

private:
    InputSpool spool;
    std::vector<std::unique_ptr<RereadableInput>> kept;
    QVector<RereadableInput *> inputs;
};

} // namespace velkora

#endif
