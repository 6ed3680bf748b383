#ifndef VELKORA_SUPPORT_OUTPUTFILE_H
#define VELKORA_SUPPORT_OUTPUTFILE_H

// A file the tools write (a drawing, a text preview), there whole or not at all. It is
// written under a temporary name beside its own and synced to the disk before it takes
// its name. The bytes gather here and go to the descriptor in large writes, each
// checked to its last byte: QSaveFile's commit() in Qt 5.15 checks only the errors its
// own writes saw, and not its buffer's last flush, which a full disk refuses, so a
// drawing cut short would be renamed into place. "-" is standard output, checked alike to its
// last byte.

#include "outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QFileDevice>
#include <QtCore/QString>

#include <memory>

namespace velkora {

class OutputFile
{
public:
    explicit OutputFile(const QString &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    Outcome<Done> open();
    Outcome<Done> write(const char *data, qint64 size);
    // After the last write: the file gets its name only now, and only when all of it is
    // on the disk.
    Outcome<Done> commit();

    // The output failure for this file: cannot write it, and why.
    Failure failure(const QString &why) const;
    Failure failure() const;

private:
    Outcome<Done> writePending();

    const QString path;
    std::unique_ptr<QFileDevice> file;
    QByteArray pending;
    // The system's reason for the write that failed, which the file does not keep.
    QString writeError;
};

} // namespace velkora

#endif
