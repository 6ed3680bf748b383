#ifndef VELKORA_HOST_SERVE_JOBNEWS_H
#define VELKORA_HOST_SERVE_JOBNEWS_H

// What the virtual printer tells a watcher about a job: saved, then drawn or not.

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

} // namespace velkora

#endif
