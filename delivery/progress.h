#ifndef VELKORA_DELIVERY_PROGRESS_H
#define VELKORA_DELIVERY_PROGRESS_H

// A line on standard error, for a person watching a long job go out: chunks and
// bytes sent, the rate and the paper the job takes. Quiet unless standard error is a terminal.

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstdio>

namespace velkora {

class Progress
{
public:
    // paper is the job's length, as the line shows it.
    Progress(qint64 totalChunks, qint64 totalBytes, const QString &paper, bool enabled);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    static bool wanted(bool quiet);

    void sent(qint64 chunks, qint64 bytes);
    // Ends the line shown, before another message.
    void end();

private:
    void show(qint64 chunks, qint64 bytes);

    const qint64 totalChunks;
    const qint64 totalBytes;
    const QString paper;
    const bool enabled;
    QElapsedTimer clock;
    qint64 shownAtMs = 0;
    bool shown = false;
};

} // namespace velkora

#endif
