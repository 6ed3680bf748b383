#include "virtualPrinter.h"

#include "messageWords.h"

namespace velkora {

VirtualPrinter::VirtualPrinter(const VirtualPrinterOptions &options, std::function<void(const QString &)> log)
    : options(options)
    , folder(options.folder)
    , log(std::move(log))
    , drawings(this->log, &context,
               [this](const JobNews &news) {
                   ++jobCounts.drawn;
                   tellWatcher(news);
                   // Refilled by halves, so that the folder is not listed for every drawing.
                   if (undrawnLeft && !stopping && !cuttingOff && drawings.room() >= DrawingQueue::capacity / 2)
                       drawWaitingJobs();
                   checkIdle();
               })
    , acceptor(
          &context, [this](qintptr descriptor) { adopt(descriptor); }, this->log)
{
}

VirtualPrinter::~VirtualPrinter()
{
    acceptor.close();
    qDeleteAll(context.children());
}

Outcome<Done> VirtualPrinter::listen(const QHostAddress &address, quint16 port)
{
    nextNumber = folder.firstFreeNumber();
    const Outcome<Done> listening = acceptor.listen(address, port, options.maxConnections);
    if (listening.failed())
        return listening;
    // Left undrawn by an earlier server: killed, stopped, or out of room in its queue.
    const int waiting = drawWaitingJobs();
    if (waiting > 0)
        log(QStringLiteral("%1 saved earlier without a drawing: drawn now, oldest first")
                .arg(counted(waiting, "job", "jobs")));
    return done;
}

int VirtualPrinter::drawWaitingJobs()
{
    const int room = drawings.room();
    const QSet<QString> held = drawings.held();
    int added = 0;
    undrawnLeft = false;
    for (const JobToDraw &job : folder.undrawnJobs()) {
        if (held.contains(job.name))
            continue;
        if (added >= room || !drawings.add(job)) {
            undrawnLeft = true;
            break;
        }
        ++added;
    }
    return added;
}

QString VirtualPrinter::address() const
{
    return acceptor.address();
}

void VirtualPrinter::adopt(qintptr descriptor)
{
    auto *job = new ReceivedJob(
        descriptor, [this](const ReceivedJob &receiving) { return makeJobFile(receiving); }, options.maxBytes,
        options.idleTimeoutMs, [this](ReceivedJob *ended) { jobEnded(ended); }, &context);
    job->start();
    // Taken from the queue after a second signal: its client sees a reset.
    if (cuttingOff)
        job->stop();
}

QList<ReceivedJob *> VirtualPrinter::jobsUnderWay() const
{
    QList<ReceivedJob *> underWay;
    for (ReceivedJob *job : context.findChildren<ReceivedJob *>(QString(), Qt::FindDirectChildrenOnly))
        if (!job->hasEnded())
            underWay.append(job);
    return underWay;
}

Outcome<std::unique_ptr<JobFile>> VirtualPrinter::makeJobFile(const ReceivedJob &job)
{
    Outcome<std::unique_ptr<JobFile>> file = folder.claim(nextNumber);
    if (!file.failed())
        log(QStringLiteral("job %1 from %2: receiving").arg(JobFolder::jobName(file.value()->number()), job.peer()));
    return file;
}

void VirtualPrinter::jobEnded(ReceivedJob *job)
{
    bool orderly = !job->file() && job->ending() == ReceivedJob::Complete;
    if (job->ending() == ReceivedJob::Lost)
        log(QStringLiteral("a job from %1 is lost: %2; its connection was reset").arg(job->peer(), job->reason()));
    else if (!job->file() && job->ending() == ReceivedJob::Idle)
        log(QStringLiteral("a connection from %1 sent nothing for %2 s and was closed")
                .arg(job->peer())
                .arg(options.idleTimeoutMs / 1000.0));
    else if (job->file())
        orderly = save(job,
                       QStringLiteral("job %1 from %2: ").arg(JobFolder::jobName(job->file()->number()), job->peer()))
                  && job->ending() == ReceivedJob::Complete;
    // Only now that the job is on disk under its name may its sender hear it arrived.
    job->closeConnection(orderly);
    acceptor.connectionEnded();
    // The job may still be on the call stack: it goes once the event loop is back.
    job->deleteLater();
    checkIdle();
}

bool VirtualPrinter::save(ReceivedJob *job, const QString &start)
{
    const bool complete = job->ending() == ReceivedJob::Complete;
    const int number = job->file()->number();
    const QString binName = JobFolder::fileName(number, JobFolder::Job, !complete);
    QString line = start;
    if (!complete)
        line += QStringLiteral("cut off after %1: %2; %3 ")
                    .arg(counted(job->received(), "byte", "bytes"), job->reason(),
                         counted(job->file()->written(), "byte", "bytes"));
    else
        line += QStringLiteral("%1; ").arg(counted(job->received(), "byte", "bytes"));

    const Outcome<Done> renamed = job->file()->rename(binName);
    if (renamed.failed()) {
        log(line
            + QStringLiteral("kept as %1, since it cannot be named %2: %3")
                  .arg(job->file()->path(), binName, renamed.failure().message()));
        return false;
    }
    line += QStringLiteral("saved as %1").arg(binName);
    JobNews news;
    news.name = JobFolder::jobName(number);
    if (cuttingOff)
        news.notDrawn = QStringLiteral("the printer stopped");
    else if (!drawings.add(folder.toDraw(number, !complete))) {
        undrawnLeft = true;
        line += QStringLiteral(", drawn later: %1 drawings wait already").arg(DrawingQueue::capacity);
    }
    if (!news.notDrawn.isEmpty()) {
        line += QStringLiteral(", not drawn: ") + news.notDrawn;
        news.drawingDone = true;
    }
    log(line);
    ++jobCounts.saved;
    if (news.drawingDone)
        ++jobCounts.drawn;
    tellWatcher(news);
    return true;
}

void VirtualPrinter::stop(const std::function<void()> &onIdle)
{
    stopping = true;
    whenIdle = onIdle;
    const int queued = acceptor.finishQueue([this]() { checkIdle(); });
    for (ReceivedJob *job : jobsUnderWay())
        if (!job->file())
            job->stopUnlessStarted();
    const int underWay = jobsUnderWay().size();
    if (underWay > 0 || queued != 0) {
        QString line = QStringLiteral("stopping: waiting for %1 under way").arg(counted(underWay, "job", "jobs"));
        if (queued > 0)
            line += QStringLiteral(" and %1 waiting to be taken").arg(counted(queued, "client", "clients"));
        else if (queued < 0)
            line += QStringLiteral(" and the clients waiting to be taken");
        log(line);
    }
    checkIdle();
}

void VirtualPrinter::cutOff()
{
    cuttingOff = true;
    acceptor.close();
    drawings.dropWaiting();
    for (ReceivedJob *job : jobsUnderWay())
        job->stop();
    checkIdle();
}

void VirtualPrinter::watchJobs(std::function<void(const JobNews &)> watching)
{
    watcher = std::move(watching);
}

void VirtualPrinter::tellWatcher(const JobNews &news)
{
    if (watcher)
        watcher(news);
}

void VirtualPrinter::checkIdle()
{
    // A connection the acceptor has taken may not have reached this thread yet.
    if (stopping && !acceptor.isOpen() && acceptor.taken() == 0 && jobsUnderWay().isEmpty() && drawings.idle()
        && whenIdle) {
        const std::function<void()> call = whenIdle;
        whenIdle = nullptr;
        call();
    }
}

} // namespace velkora
