#ifndef VELKORA_HOST_SERVE_DRAWINGQUEUE_H
#define VELKORA_HOST_SERVE_DRAWINGQUEUE_H

// Saved jobs drawn one at a time on a thread of their own, so that taking and saving
// jobs never waits for a drawing; drawn in bands, as preview draws, so that one long job
// does not take the server's memory. Only their names wait, and only so many. A job that
// cannot be drawn is recorded beside it (NNNNNN.not-drawn.txt, the reason) and never
// tried again; one whose drawing failed otherwise (a full disk) is tried again by the
// next server started on the folder.

#include "jobFolder.h"
#include "jobNews.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

#include <deque>
#include <functional>

namespace velkora {

class DrawingQueue
{
public:
    static const int capacity = 1000;

    // log gets a line for each drawing; onDrawn runs on context's thread after each,
    // once its line is logged.
    DrawingQueue(std::function<void(const QString &)> log, QObject *context,
                 std::function<void(const JobNews &)> onDrawn);
    // Drops the drawings that wait and lets the one under way end.
    ~DrawingQueue();
    DrawingQueue(const DrawingQueue &) = delete;
    DrawingQueue &operator=(const DrawingQueue &) = delete;

    // False when capacity drawings wait already.
    bool add(const JobToDraw &job);
    // How many more add takes now.
    int room() const;
    // The jobs waiting, being drawn, or failed in this run: those not to add again.
    // Taken before the folder is listed, a job drawn meanwhile has its PNG in the listing.
    QSet<QString> held() const;
    // The waiting ones are not drawn; the one under way ends as it would.
    void dropWaiting();
    // Nothing waits and nothing is being drawn.
    bool idle() const;

private:
    void run();

    const std::function<void(const QString &)> log;
    QObject *const context;
    const std::function<void(const JobNews &)> onDrawn;
    mutable QMutex lock;
    QWaitCondition wake;
    std::deque<JobToDraw> waiting;
    QSet<QString> queued;
    QString current;
    QSet<QString> failed;
    bool quitting = false;
    // The toolkit's thread: MinGW's win32 threads have no std::thread.
    class Drawer : public QThread
    {
    public:
        explicit Drawer(DrawingQueue &queue) : queue(queue) {}

    protected:
        void run() override { queue.run(); }

    private:
        DrawingQueue &queue;
    };
    Drawer thread;
};

} // namespace velkora

#endif
