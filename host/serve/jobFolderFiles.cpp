#include "jobFolderFiles.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

const QRegularExpression &jobFilePattern()
{
    // Anchored whole: a plain $ would let a name end in a line feed.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{6,9})(?:\\.partial)?\\.(bin|png)")));
    return pattern;
}

bool isPlainFile(const QFileInfo &info)
{
    return info.isFile() && !info.isSymLink();
}

} // namespace

bool isJobFileName(const QString &name)
{
    return jobFilePattern().match(name).hasMatch();
}

JobListing newestJobs(const QDir &folder, int most, int before)
{
    QVector<QPair<int, QString>> numbered;
    for (const QString &name : folder.entryList({QStringLiteral("*.bin")}, QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = jobFilePattern().match(name);
        if (match.hasMatch())
            numbered.append({match.captured(1).toInt(), name});
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const QPair<int, QString> &a, const QPair<int, QString> &b) { return a.first > b.first; });
    JobListing listing;
    listing.all = numbered.size();
    listing.fromNewest = before <= 0;
    for (const auto &entry : numbered) {
        if (before > 0 && entry.first >= before)
            continue;
        if (listing.jobs.size() >= most) {
            ++listing.older;
            continue;
        }
        const QFileInfo info(folder.filePath(entry.second));
        if (!isPlainFile(info))
            continue;
        ListedJob job;
        job.fileName = entry.second;
        job.name = entry.second.left(entry.second.indexOf(QLatin1Char('.')));
        job.bytes = info.size();
        job.saved = info.lastModified().toUTC();
        const QString drawing = entry.second.chopped(4) + QStringLiteral(".png");
        if (isPlainFile(QFileInfo(folder.filePath(drawing)))) {
            job.drawingName = drawing;
        } else {
            QFile record(folder.filePath(entry.second.chopped(4) + QStringLiteral(".not-drawn.txt")));
            // A record is a sentence; more is no record of this server's.
            if (isPlainFile(QFileInfo(record.fileName())) && record.open(QIODevice::ReadOnly))
                job.notDrawn = QString::fromUtf8(record.read(1024)).trimmed();
        }
        listing.jobs.append(job);
    }
    return listing;
}

QVector<UndrawnJob> undrawnJobs(const QDir &folder)
{
    const QStringList names = folder.entryList(QDir::Files | QDir::NoSymLinks);
    const QSet<QString> present(names.cbegin(), names.cend());
    QVector<QPair<int, QString>> numbered;
    for (const QString &name : names) {
        const QRegularExpressionMatch match = jobFilePattern().match(name);
        if (match.hasMatch() && match.captured(2) == QLatin1String("bin")) {
            const QString base = name.chopped(4);
            if (!present.contains(base + QStringLiteral(".png"))
                && !present.contains(base + QStringLiteral(".not-drawn.txt")))
                numbered.append({match.captured(1).toInt(), base});
        }
    }
    std::sort(numbered.begin(), numbered.end());
    QVector<UndrawnJob> jobs;
    for (const auto &entry : numbered)
        jobs.append({entry.second.left(entry.second.indexOf(QLatin1Char('.'))),
                     folder.filePath(entry.second + QStringLiteral(".bin")),
                     folder.filePath(entry.second + QStringLiteral(".png"))});
    return jobs;
}

int openJobFile(const QDir &folder, const QString &name)
{
    if (!isJobFileName(name))
        return -1;
    // O_NOFOLLOW: a link put in the folder leads nowhere, not even to a file inside it.
    const int descriptor = ::open(QFile::encodeName(folder.filePath(name)).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return -1;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace velkora
