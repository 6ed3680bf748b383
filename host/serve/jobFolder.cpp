#include "jobFolder.h"

#include "fileSystem.h"
#include "messageWords.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace velkora {

namespace {

const int largestNumber = 999999999;

struct KindName
{
    JobFolder::Kind kind;
    const char *ending;
};

const KindName kindNames[] = {
    {JobFolder::Receiving, "receiving"},
    {JobFolder::Job, "bin"},
    {JobFolder::Drawing, "png"},
    {JobFolder::AsSentDrawing, "as-sent.png"},
    {JobFolder::NotDrawnRecord, "not-drawn.txt"},
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isPlainFile(const QFileInfo &info)
{
    return info.isFile() && !info.isSymLink();
}

Failure cannotMake(const QString &path, const QString &why)
{
    return Failure(ExitStatus::Output, QStringLiteral("cannot make the folder %1: %2").arg(path, why));
}

// mkdir -p, saying which part failed and why.
Outcome<Done> makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A drive (C:) is there already; the root of a POSIX path has no name.
    QString made = absolute.startsWith(QLatin1Char('/')) || parts.isEmpty() ? QString() : parts.takeFirst();
    for (const QString &part : qAsConst(parts)) {
        made += QLatin1Char('/') + part;
        if (makeOneFolder(made))
            continue;
        const int error = errno;
        // By the toolkit, which asks Windows by the name's wide characters.
        const QFileInfo there(made);
        if (error == EEXIST && there.exists()) {
            if (there.isDir())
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
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        const QString probe = QDir(path).filePath(QStringLiteral(".velkora-serve-check-%1")
                                                      .arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                           QLatin1Char('0')));
        UniqueFd made(openWithoutFollowing(probe, NoFollowOpening::createNew));
        error = errno;
        if (made.isValid()) {
            made.reset();
            QFile::remove(probe);
            return done;
        }
    }
    return Failure(ExitStatus::Output,
                   QStringLiteral("cannot write in the folder %1: %2").arg(path, systemError(error)));
}

// A .receiving file no live server holds a lock on was left by one that was killed:
// what arrived of that job is kept as cut off.
void keepLeftOver(const JobFolder &folder, const QString &name, int number,
                  const std::function<void(const QString &)> &log)
{
    const QString path = folder.filePath(name);
    const NativeHandle handle = openWithoutFollowing(path, NoFollowOpening::readExisting);
    if (handle == invalidNativeHandle()) {
        if (errno != ENOENT)
            log(QStringLiteral("leaves %1 as it is: %2")
                    .arg(path, errno == ELOOP ? QStringLiteral("a link, not a plain file") : systemError(errno)));
        return;
    }
    const int descriptor = runtimeDescriptor(handle);
    if (descriptor < 0)
        return;
    const std::optional<FileState> state = regularFileState(descriptor);
    const bool unheld = state && lockExclusiveNow(handleOf(descriptor)) == FileLock::locked
                        && isStillNamed(descriptor, path);
    if (!state)
        log(QStringLiteral("leaves %1 as it is: not a plain file").arg(path));
    if (unheld) {
        const QString kept = JobFolder::fileName(number, JobFolder::Job, true);
        const QString why = renameWithoutReplacing(path, folder.filePath(kept));
        if (why.isEmpty())
            log(QStringLiteral("%1 was left by a server that stopped part way: %2 kept as %3")
                    .arg(name)
                    .arg(counted(state->size, "byte", "bytes"))
                    .arg(kept));
        else
            log(QStringLiteral("%1 was left by a server that stopped part way; it cannot be named %2: %3")
                    .arg(name, kept, why));
    }
    ::close(descriptor);
}

} // namespace

JobFolder::JobFolder(const QString &path) : folder(path)
{
}

QString JobFolder::jobName(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

QString JobFolder::fileName(int number, Kind kind, bool partial)
{
    for (const KindName &entry : kindNames)
        if (entry.kind == kind)
            return jobName(number) + (partial ? QStringLiteral(".partial.") : QStringLiteral("."))
                   + QLatin1String(entry.ending);
    return QString();
}

JobFolder::Name JobFolder::parse(const QString &fileName)
{
    // Anchored whole: a plain $ would let a name end in a line feed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{6,9})(\\.partial)?\\.(receiving|bin|png|as-sent\\.png|not-drawn\\.txt)")));
    const QRegularExpressionMatch match = pattern.match(fileName);
    Name name;
    if (!match.hasMatch())
        return name;
    name.partial = match.capturedLength(2) > 0;
    for (const KindName &entry : kindNames)
        if (match.capturedRef(3) == QLatin1String(entry.ending))
            name.kind = entry.kind;
    // A job still arriving has no partial form.
    if (name.kind == Receiving && name.partial)
        return Name();
    name.number = match.capturedRef(1).toInt();
    return name;
}

bool JobFolder::isServedName(const QString &fileName)
{
    const Name name = parse(fileName);
    return name.number > 0 && (name.kind == Job || name.kind == Drawing || name.kind == AsSentDrawing);
}

Outcome<Done> JobFolder::prepare(const std::function<void(const QString &)> &log) const
{
    const Outcome<Done> made = makeFolder(path()).andThen([this](Done) { return checkWritable(path()); });
    if (made.failed())
        return made;
    for (const QString &entry : folder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        const Name name = parse(entry);
        if (name.number > 0 && name.kind == Receiving)
            keepLeftOver(*this, entry, name.number, log);
    }
    return done;
}

int JobFolder::firstFreeNumber() const
{
    int highest = 0;
    for (const QString &entry : folder.entryList(QDir::Files | QDir::System | QDir::Hidden))
        highest = qMax(highest, parse(entry).number);
    return highest + 1;
}

Outcome<std::unique_ptr<JobFile>> JobFolder::claim(int &nextNumber) const
{
    const auto taken = [this](int number) {
        for (const KindName &entry : kindNames)
            for (const bool partial : {false, true}) {
                if (entry.kind == Receiving)
                    continue;
                const QFileInfo info(filePath(fileName(number, entry.kind, partial)));
                if (info.exists() || info.isSymLink())
                    return true;
            }
        return false;
    };
    for (; nextNumber <= largestNumber; ++nextNumber) {
        const int number = nextNumber;
        if (taken(number))
            continue;
        const QString path = filePath(fileName(number, Receiving));
        // Exclusive and without following a link: a file placed under the name is left alone.
        const NativeHandle handle = openWithoutFollowing(path, NoFollowOpening::createNew);
        if (handle == invalidNativeHandle()) {
            if (errno == EEXIST)
                continue;
            return Failure(ExitStatus::Output, QStringLiteral("cannot make %1: %2").arg(path, systemError(errno)));
        }
        const int descriptor = runtimeDescriptor(handle);
        if (descriptor < 0)
            return Failure(ExitStatus::Output, QStringLiteral("cannot make %1: %2").arg(path, systemError(EMFILE)));
        // A server starting on the folder may have taken the file for one left behind,
        // between its making and the lock; then it is that server's.
        if (lockExclusiveNow(handleOf(descriptor)) == FileLock::heldElsewhere || !isStillNamed(descriptor, path)) {
            ::close(descriptor);
            continue;
        }
        // Another server may have finished a job of this number since the look above.
        if (taken(number)) {
            QFile::remove(path);
            ::close(descriptor);
            continue;
        }
        ++nextNumber;
        return std::unique_ptr<JobFile>(new JobFile(folder, number, fileName(number, Receiving), descriptor));
    }
    return Failure(ExitStatus::Output, QStringLiteral("no job number is free in %1").arg(path()));
}

QMap<int, QString> JobFolder::savedJobs() const
{
    QMap<int, QString> saved;
    for (const QString &entry : folder.entryList({QStringLiteral("*.bin")}, QDir::Files | QDir::NoSymLinks)) {
        const Name name = parse(entry);
        if (name.number > 0 && name.kind == Job)
            saved.insert(name.number, entry);
    }
    return saved;
}

QString JobFolder::savedJob(int number) const
{
    for (const bool partial : {false, true}) {
        const QString name = fileName(number, Job, partial);
        if (isPlainFile(QFileInfo(filePath(name))))
            return name;
    }
    return QString();
}

bool JobFolder::describe(const QString &fileName, ListedJob &job) const
{
    const QFileInfo info(filePath(fileName));
    const Name name = parse(fileName);
    if (!isPlainFile(info) || name.number == 0)
        return false;
    job.fileName = fileName;
    job.name = jobName(name.number);
    job.bytes = info.size();
    job.saved = info.lastModified().toUTC();
    const QString drawing = JobFolder::fileName(name.number, Drawing, name.partial);
    if (isPlainFile(QFileInfo(filePath(drawing)))) {
        job.drawingName = drawing;
        const QString asSent = JobFolder::fileName(name.number, AsSentDrawing, name.partial);
        if (isPlainFile(QFileInfo(filePath(asSent))))
            job.asSentDrawingName = asSent;
        return true;
    }
    QFile record(filePath(JobFolder::fileName(name.number, NotDrawnRecord, name.partial)));
    // A record is a sentence; more is none of this server's.
    if (isPlainFile(QFileInfo(record.fileName())) && record.open(QIODevice::ReadOnly))
        job.notDrawn = QString::fromUtf8(record.read(1024)).trimmed();
    return true;
}

JobToDraw JobFolder::toDraw(int number, bool partial) const
{
    return {jobName(number), filePath(fileName(number, Job, partial)), filePath(fileName(number, Drawing, partial)),
            filePath(fileName(number, AsSentDrawing, partial)), filePath(fileName(number, NotDrawnRecord, partial))};
}

QVector<JobToDraw> JobFolder::undrawnJobs() const
{
    const QStringList entries = folder.entryList(QDir::Files | QDir::NoSymLinks);
    const QSet<QString> present(entries.cbegin(), entries.cend());
    QMap<int, JobToDraw> undrawn;
    for (const QString &entry : entries) {
        const Name name = parse(entry);
        if (name.number == 0 || name.kind != Job)
            continue;
        const QString png = fileName(name.number, Drawing, name.partial);
        if (!present.contains(png) && !present.contains(fileName(name.number, NotDrawnRecord, name.partial)))
            undrawn.insert(name.number, toDraw(name.number, name.partial));
    }
    return undrawn.values().toVector();
}

int JobFolder::open(const QString &name) const
{
    if (!isServedName(name))
        return -1;
    // Without following: a link put in the folder leads nowhere, not even to a file inside it.
    const NativeHandle handle = openWithoutFollowing(filePath(name), NoFollowOpening::readExisting);
    if (handle == invalidNativeHandle())
        return -1;
    const int descriptor = runtimeDescriptor(handle);
    if (descriptor >= 0 && !regularFileState(descriptor)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

JobListing newestJobs(const JobFolder &folder, const QMap<int, QString> &saved, int most, int before)
{
    JobListing listing;
    listing.all = saved.size();
    listing.fromNewest = before <= 0;
    auto entry = before > 0 ? saved.lowerBound(before) : saved.cend();
    while (entry != saved.cbegin()) {
        --entry;
        if (listing.jobs.size() >= most) {
            ++listing.older;
            continue;
        }
        ListedJob job;
        if (folder.describe(entry.value(), job))
            listing.jobs.append(job);
    }
    return listing;
}

} // namespace velkora
