#include "jobFiles.h"

#include "support/messageWords.h"
#include "support/standardStreams.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace velkora {

namespace {

// Small enough that reading stops soon after the limit, whatever the file's size.
const qint64 pieceBytes = 64 * 1024;

Failure unreadable(const QString &file, const QString &why)
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(inputName(file), why));
}

} // namespace

QString JobFiles::place(qint64 offset) const
{
    const int index = int(std::upper_bound(starts.cbegin(), starts.cend(), offset) - starts.cbegin()) - 1;
    return QStringLiteral("%1, offset %2").arg(inputName(files.at(index))).arg(offset - starts.at(index));
}

Outcome<JobFiles> readJobFiles(const QStringList &files, qint64 maxBytes, const QString &why)
{
    JobFiles job;
    for (const QString &file : files) {
        if (file != standardStreamName && QFileInfo(file).isDir())
            return unreadable(file, QStringLiteral("it is a folder"));
        QFile input(file == standardStreamName ? QString() : file);
        if (!openInput(input, file))
            return unreadable(file, input.errorString());
        job.files.append(file);
        job.starts.append(job.bytes.size());
        for (;;) {
            const int size = job.bytes.size();
            job.bytes.resize(size + int(qMin(pieceBytes, maxBytes + 1 - size)));
            const Outcome<qint64> got = readInputPiece(input, file, job.bytes.data() + size, job.bytes.size() - size);
            job.bytes.resize(size + int(got.failed() ? 0 : got.value()));
            if (got.failed())
                return got.failure();
            if (got.value() == 0)
                break;
            if (job.bytes.size() > maxBytes)
                return Failure(ExitStatus::Input, QStringLiteral("%1: the job goes past %2 here, %3")
                                                      .arg(inputName(file), counted(maxBytes, "byte", "bytes"), why));
        }
    }
    return job;
}

} // namespace velkora
