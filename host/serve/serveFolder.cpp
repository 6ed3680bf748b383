#include "serveFolder.h"

#include "jobFile.h"
#include "jobNames.h"
#include "support/fileLock.h"
#include "support/noFollowOpen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Failure cannotMake(const QString &path, const QString &why)
{
    return Failure(ExitStatus::Output, QStringLiteral("cannot make the folder %1: %2").arg(path, why));
}

// mkdir -p, saying which part failed and why.
Outcome<Done> makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    for (const QString &part : parts) {
        made += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(made);
        if (::mkdir(name.constData(), 0777) == 0)
            continue;
        const int error = errno;
        struct stat there;
        if (error == EEXIST && ::stat(name.constData(), &there) == 0) {
            if (S_ISDIR(there.st_mode))
                continue;
            return cannotMake(path, QStringLiteral("%1 is a file, not a folder").arg(made));
        }
        return cannotMake(path, made == absolute ? systemError(error)
                                                 : QStringLiteral("%1: %2").arg(made, systemError(error)));
    }
    return done;
}

// Making a file is the one sure test: permissions, a read-only mount, root's rights.
Outcome<Done> checkWritable(const QString &path)
{
    QByteArray probe = QFile::encodeName(QDir(path).filePath(QStringLiteral(".velkora-serve-check-XXXXXX")));
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return Failure(ExitStatus::Output,
                       QStringLiteral("cannot write in the folder %1: %2").arg(path, systemError(errno)));
    ::close(descriptor);
    ::unlink(probe.constData());
    return done;
}

// A .receiving file no live server holds a lock on was left by one that was killed:
// what arrived of that job is kept as cut off.
void keepLeftOver(const QDir &folder, const QString &name, const std::function<void(const QString &)> &log)
{
    const QString path = folder.filePath(name);
    const int descriptor = openWithoutFollowing(path, NoFollowOpening::readExisting);
    if (descriptor < 0) {
        if (errno != ENOENT)
            log(QStringLiteral("leaves %1 as it is: %2")
                    .arg(path, errno == ELOOP ? QStringLiteral("a link, not a plain file") : systemError(errno)));
        return;
    }
    struct stat info;
    const bool regular = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    const bool unheld = regular && lockExclusiveNow(descriptor) == FileLock::locked && isStillNamed(descriptor, path);
    if (!regular)
        log(QStringLiteral("leaves %1 as it is: not a plain file").arg(path));
    if (unheld) {
        const QString kept = jobName(receivingNumber(name)) + QStringLiteral(".partial.bin");
        QString why;
        if (renameWithoutReplacing(path, folder.filePath(kept), why))
            log(QStringLiteral("%1 was left by a server that stopped part way: %2 bytes kept as %3")
                    .arg(name)
                    .arg(qint64(info.st_size))
                    .arg(kept));
        else
            log(QStringLiteral("%1 was left by a server that stopped part way; it cannot be named %2: %3")
                    .arg(name, kept, why));
    }
    ::close(descriptor);
}

} // namespace

Outcome<Done> prepareServeFolder(const QString &path, const std::function<void(const QString &)> &log)
{
    const Outcome<Done> made = makeFolder(path).andThen([&path](Done) { return checkWritable(path); });
    if (made.failed())
        return made;
    const QDir folder(path);
    for (const QString &name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name))
        if (receivingNumber(name) > 0)
            keepLeftOver(folder, name, log);
    return done;
}

} // namespace velkora
