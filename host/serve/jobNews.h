#ifndef VELKORA_HOST_SERVE_JOBNEWS_H
#define VELKORA_HOST_SERVE_JOBNEWS_H

// What the virtual printer tells a watcher about a job: saved, then drawn or not; and
// how many of each so far.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace velkora {

struct JobNews
{
    // NNNNNN, the job's number as its files are named.
    QString name;
    bool drawingDone = false;
    // Bytes the printer would not understand, once drawn.
    int warnings = 0;
    // The first few, in words.
    QStringList firstWarnings;
    // Why it was not drawn, when it was not.
    QString notDrawn;
};

// What the virtual printer has done since it started, as its ready file tells it.
struct JobCounts
{
    // Jobs saved under their final names, whole or cut off.
    int saved = 0;
    // Jobs whose drawing is done, made or given up, those of an earlier server included.
    int drawn = 0;
};

} // namespace velkora

#endif
