#ifndef VELKORA_HOST_SERVE_JOBFOLDER_H
#define VELKORA_HOST_SERVE_JOBFOLDER_H

// The virtual printer's folder and the one place that knows its names: NNNNNN.receiving
// while a job arrives, then NNNNNN.bin (or NNNNNN.partial.bin for one cut off) with its
// drawing NNNNNN.png beside it (and, for a job with a picture, NNNNNN.as-sent.png, its
// rows as they arrived), or NNNNNN.not-drawn.txt, the reason it has none. It is
// readied before the first job (made if missing, checked to take files, cleared of jobs
// a killed server left half received), claims a number for each job that no other
// server on the folder holds, lists its jobs, and opens them for the page: only by a
// name of its own, never through a link.

#include "jobFile.h"
#include "outcome.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QMap>
#include <QtCore/QVector>

#include <functional>
#include <memory>

namespace velkora {

struct ListedJob
{
    // NNNNNN
    QString name;
    // NNNNNN.bin or NNNNNN.partial.bin
    QString fileName;
    // Its drawing beside it, or empty while there is none.
    QString drawingName;
    // Its drawing as sent, for a job with a picture; else empty.
    QString asSentDrawingName;
    // Why it has none, as recorded beside it; empty without a record.
    QString notDrawn;
    qint64 bytes = 0;
    QDateTime saved;
};

// One page of the folder's jobs, newest first.
struct JobListing
{
    QVector<ListedJob> jobs;
    // Jobs in the folder.
    int all = 0;
    // Jobs older than the last listed.
    int older = 0;
    // Listed from the newest job on, not from an older one.
    bool fromNewest = true;
};

// A saved job to draw, by the paths of its files.
struct JobToDraw
{
    // NNNNNN
    QString name;
    QString job;
    // Where its drawing goes, its drawing as sent, and the reason it cannot be drawn.
    QString png;
    QString asSentPng;
    QString notDrawnRecord;
};

class JobFolder
{
public:
    enum Kind { Receiving, Job, Drawing, AsSentDrawing, NotDrawnRecord };
    struct Name
    {
        // 0 for a name that is none of the folder's.
        int number = 0;
        Kind kind = Job;
        bool partial = false;
    };

    explicit JobFolder(const QString &path);

    QString path() const { return folder.path(); }
    QString absolutePath() const { return folder.absolutePath(); }
    QString filePath(const QString &name) const { return folder.filePath(name); }

    // NNNNNN, the job's number as its files are named.
    static QString jobName(int number);
    static QString fileName(int number, Kind kind, bool partial = false);
    // The parts of a name of the folder's, matched whole.
    static Name parse(const QString &fileName);
    // A saved job or its drawings: the names the page hands out.
    static bool isServedName(const QString &fileName);

    // mkdir -p, a file made and removed, and each left-over .receiving no live server
    // holds kept as NNNNNN.partial.bin; what it did and left goes to log.
    Outcome<Done> prepare(const std::function<void(const QString &)> &log) const;
    // Numbering goes on after the jobs already in the folder, so a restart overwrites none.
    int firstFreeNumber() const;
    // NNNNNN.receiving under the first number from nextNumber on that no file of the
    // folder has, locked; nextNumber is left past it.
    Outcome<std::unique_ptr<JobFile>> claim(int &nextNumber) const;

    // The saved jobs by number, from one listing of the folder.
    QMap<int, QString> savedJobs() const;
    // The saved job of that number, or empty.
    QString savedJob(int number) const;
    // A saved job's facts, its drawing and its record; false when it is no plain file.
    bool describe(const QString &fileName, ListedJob &job) const;
    JobToDraw toDraw(int number, bool partial) const;
    // The saved jobs with neither a drawing nor a record of why they have none, oldest first.
    QVector<JobToDraw> undrawnJobs() const;
    // A descriptor open for reading on a served name that is a plain file, or -1.
    int open(const QString &name) const;

private:
    QDir folder;
};

// From saved (savedJobs' form) the newest jobs numbered below before (0: all), at most
// most of them, described from the folder.
JobListing newestJobs(const JobFolder &folder, const QMap<int, QString> &saved, int most, int before = 0);

} // namespace velkora

#endif
