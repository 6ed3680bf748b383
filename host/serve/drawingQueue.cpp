#include "drawingQueue.h"

#include "paperDrawing.h"
#include "processControl.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QSaveFile>

namespace velkora {

namespace {

// How many warnings a drawing keeps in words; the rest are counted.
const int keptWarnings = 5;

struct JobDrawing
{
    Outcome<Done> drawn = done;
    // It holds a picture, drawn as sent too.
    bool pictures = false;
    // Bytes the printer would not understand; velkora-print preview --text lists them.
    int warnings = 0;
    // The first few of them, each "at byte N: what".
    QStringList firstWarnings;
};

// A PNG ends with its IEND chunk: one that lacks it was cut short on its way to the disk,
// whatever the writer was told.
bool endsWhole(const QString &png)
{
    static const QByteArray iend = QByteArrayLiteral("\0\0\0\0IEND\xae\x42\x60\x82");
    QFile file(png);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8 + iend.size() || !file.seek(file.size() - iend.size()))
        return false;
    return file.read(iend.size()) == iend;
}

Outcome<JobDrawn> drawOnce(const QString &job, const QString &png, const JobDrawingOptions &options)
{
    const Outcome<JobDrawn> drawn = drawJobFile(job, png, options);
    if (!drawn.failed() && !endsWhole(png)) {
        QFile::remove(png);
        return Failure(ExitStatus::Output, QStringLiteral("its drawing did not reach the disk whole"));
    }
    return drawn;
}

// The drawing with each picture turned back; then, for a job that holds a picture, the
// one with its rows as they arrived, for the page's switch.
JobDrawing drawSavedJob(const JobToDraw &job)
{
    JobDrawing drawing;
    JobDrawingOptions options;
    options.warning = [&](const DecodeWarning &warning) {
        if (++drawing.warnings <= keptWarnings)
            drawing.firstWarnings.append(QStringLiteral("at byte %1: %2").arg(warning.offset).arg(warning.message));
    };
    // serve has no --max-rows: its drawings stop where common PNG readers do.
    options.rowLimitNote = QStringLiteral(
        "the most serve draws, as common PNG readers open no more; velkora-print preview --max-rows draws more");
    const Outcome<JobDrawn> upright = drawOnce(job.job, job.png, options);
    if (upright.failed()) {
        drawing.drawn = upright.failure();
        return drawing;
    }
    if (!upright.value().pictures)
        return drawing;
    drawing.pictures = true;
    options.look.asSent = true;
    options.warning = nullptr;
    const Outcome<JobDrawn> asSent = drawOnce(job.job, job.asSentPng, options);
    if (asSent.failed()) {
        // Without its drawing as sent the job counts as undrawn, to be drawn again.
        QFile::remove(job.png);
        drawing.drawn = asSent.failure();
    }
    return drawing;
}

// A failure of the job itself: drawing it again would fail again.
bool failsForGood(const Outcome<Done> &drawn)
{
    return drawn.failed() && drawn.failure().status() == ExitStatus::Input;
}

void record(const QString &path, const QString &why)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(why.toUtf8() + '\n');
        file.commit();
    }
}

} // namespace

DrawingQueue::DrawingQueue(std::function<void(const QString &)> log, QObject *context,
                           std::function<void(const JobNews &)> onDrawn)
    : log(std::move(log))
    , context(context)
    , onDrawn(std::move(onDrawn))
    , thread(*this)
{
    thread.start();
}

DrawingQueue::~DrawingQueue()
{
    {
        const QMutexLocker guard(&lock);
        quitting = true;
        waiting.clear();
    }
    wake.wakeOne();
    thread.wait();
}

bool DrawingQueue::add(const JobToDraw &job)
{
    {
        const QMutexLocker guard(&lock);
        if (int(waiting.size()) >= capacity)
            return false;
        waiting.push_back(job);
        queued.insert(job.name);
    }
    wake.wakeOne();
    return true;
}

void DrawingQueue::dropWaiting()
{
    std::size_t dropped = 0;
    {
        const QMutexLocker guard(&lock);
        dropped = waiting.size();
        waiting.clear();
        queued.clear();
    }
    if (dropped > 0)
        log(QStringLiteral("%1 saved %2 left undrawn")
                .arg(dropped)
                .arg(dropped == 1 ? QStringLiteral("job") : QStringLiteral("jobs")));
}

int DrawingQueue::room() const
{
    const QMutexLocker guard(&lock);
    return capacity - int(waiting.size());
}

QSet<QString> DrawingQueue::held() const
{
    const QMutexLocker guard(&lock);
    QSet<QString> names = queued + failed;
    if (!current.isEmpty())
        names.insert(current);
    return names;
}

bool DrawingQueue::idle() const
{
    const QMutexLocker guard(&lock);
    return waiting.empty() && current.isEmpty();
}

void DrawingQueue::run()
{
    for (;;) {
        JobToDraw next;
        {
            const QMutexLocker guard(&lock);
            while (!quitting && waiting.empty())
                wake.wait(&lock);
            if (quitting)
                return;
            next = waiting.front();
            waiting.pop_front();
            queued.remove(next.name);
            current = next.name;
        }
        passPauseGate();
        const JobDrawing drawn = drawSavedJob(next);
        QString line = QStringLiteral("job %1: ").arg(next.name);
        line += drawn.drawn.failed() ? QStringLiteral("not drawn: %1").arg(drawn.drawn.failure().message())
                                     : QStringLiteral("drawn as %1").arg(QFileInfo(next.png).fileName());
        if (drawn.pictures && !drawn.drawn.failed())
            line += QStringLiteral(", its pictures as sent %1").arg(QFileInfo(next.asSentPng).fileName());
        if (drawn.warnings > 0)
            line += QStringLiteral("; %1 %2, listed by velkora-print preview --text %3")
                        .arg(drawn.warnings)
                        .arg(drawn.warnings == 1 ? QStringLiteral("warning") : QStringLiteral("warnings"),
                             QDir::toNativeSeparators(next.job));
        if (failsForGood(drawn.drawn))
            record(next.notDrawnRecord, drawn.drawn.failure().message());
        {
            const QMutexLocker guard(&lock);
            if (drawn.drawn.failed() && !failsForGood(drawn.drawn))
                failed.insert(next.name);
            current.clear();
        }
        JobNews news;
        news.name = next.name;
        news.drawingDone = true;
        news.warnings = drawn.warnings;
        news.firstWarnings = drawn.firstWarnings;
        if (drawn.drawn.failed())
            news.notDrawn = drawn.drawn.failure().message();
        // Logged before the watcher hears: whoever it tells finds the line logged.
        QMetaObject::invokeMethod(
            context,
            [this, news, line]() {
                log(line);
                onDrawn(news);
            },
            Qt::QueuedConnection);
    }
}

} // namespace velkora
