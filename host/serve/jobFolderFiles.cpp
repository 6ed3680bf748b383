#include "jobFolderFiles.h"

#include "support/noFollowOpen.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <algorithm>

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

QVector<ListedJob> newestJobs(const QDir &folder, int most, int &all)
{
    QVector<QPair<int, QString>> numbered;
    for (const QString &name : folder.entryList({QStringLiteral("*.bin")}, QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = jobFilePattern().match(name);
        if (match.hasMatch())
            numbered.append({match.captured(1).toInt(), name});
    }
    all = numbered.size();
    std::sort(numbered.begin(), numbered.end(),
              [](const QPair<int, QString> &a, const QPair<int, QString> &b) { return a.first > b.first; });
    QVector<ListedJob> jobs;
    for (const auto &entry : numbered) {
        if (jobs.size() >= most)
            break;
        const QFileInfo info(folder.filePath(entry.second));
        if (!isPlainFile(info))
            continue;
        ListedJob job;
        job.fileName = entry.second;
        job.name = entry.second.left(entry.second.indexOf(QLatin1Char('.')));
        job.bytes = info.size();
        job.saved = info.lastModified().toUTC();
        const QString drawing = entry.second.chopped(4) + QStringLiteral(".png");
        if (isPlainFile(QFileInfo(folder.filePath(drawing))))
            job.drawingName = drawing;
        jobs.append(job);
    }
    return jobs;
}

int openJobFile(const QDir &folder, const QString &name)
{
    if (!isJobFileName(name))
        return -1;
    // Without following: a link put in the folder leads nowhere, not even to a file inside it.
    const int descriptor = openWithoutFollowing(folder.filePath(name), NoFollowOpening::readExisting);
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
