#ifndef VELKORA_SUPPORT_INPUTSPOOL_H
#define VELKORA_SUPPORT_INPUTSPOOL_H

// Input that can be read only once (standard input, a pipe, a device), kept on the
// disk as it is read so that it can be read again. The file is made in the temporary
// folder (TMPDIR, else /tmp) without a name, or loses it at once where the file system
// cannot make unnamed files: nothing that ends the program, a signal or a crash, can
// leave it behind. On Windows it is made in the user's temporary folder, where readers
// that take only a name can open it too, and deleted as the spool goes.
// The build takes inputSpool_posix.cpp or inputSpool_windows.cpp.

#include "outcome.h"
#include "uniqueFd.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace velkora {

class InputSpool
{
public:
    InputSpool() = default;
    ~InputSpool();
    InputSpool(const InputSpool &) = delete;
    InputSpool &operator=(const InputSpool &) = delete;

    // Adds the bytes at the end; the first call makes the file, even for none.
    Outcome<Done> append(const char *data, qint64 size);
    // What the spool holds, in bytes.
    qint64 size() const { return length; }
    // Up to size bytes from offset, fewer only at the end.
    Outcome<qint64> read(qint64 offset, char *data, qint64 size) const;
    // A name that opens the file afresh, for a reader that takes only a name (libpng,
    // the toolkit's picture readers); empty before the first append.
    QString path() const;

private:
    Outcome<Done> create();
    Failure failure(const QString &doing) const;

    UniqueFd file;
    qint64 length = 0;
    QString folder;
    // The file's name where it has one (Windows); /proc/self/fd names it on Linux.
    QString fileName;
};

} // namespace velkora

#endif
