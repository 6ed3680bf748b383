#include "virtualPrinter.h"

#include "jobNames.h"
#include "support/messageWords.h"

#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <unistd.h>

namespace velkora {

namespace {

QString plural(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

VirtualPrinter::VirtualPrinter(const VirtualPrinterOptions &options, std::function<void(const QString &)> log)
    : options(options)
    , folder(options.folder)
    , log(std::move(log))
    , drawings(this->log, &context,
               [this](const JobNews &news) {
                   tellWatcher(news);
                   checkIdle();
               })
    , acceptor(
          &context, [this](qintptr descriptor) { adopt(descriptor); }, this->log)
{
}

VirtualPrinter::~VirtualPrinter()
{
    acceptor.close();
    jobs.clear();
}

Outcome<Done> VirtualPrinter::listen(const QHostAddress &address, quint16 port)
{
    nextNumber = firstFreeNumber(folder);
    return acceptor.listen(address, port, options.maxConnections);
}

QString VirtualPrinter::address() const
{
    return acceptor.address();
}

void VirtualPrinter::adopt(qintptr descriptor)
{
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        log(QStringLiteral("a connection failed before it was taken: %1").arg(socket->errorString()));
        delete socket;
        ::close(int(descriptor));
        acceptor.connectionEnded();
        return;
    }
    auto job = std::make_unique<ReceivedJob>(
        socket, [this](const ReceivedJob &receiving, QString &why) { return makeJobFile(receiving, why); },
        options.maxBytes, options.idleTimeoutMs, [this](ReceivedJob *ended) { jobEnded(ended); });
    ReceivedJob *key = job.get();
    jobs[key] = std::move(job);
    key->start();
    // Taken while stopping, after its client had connected: it ends as a job under way does.
    if (stopping)
        key->stopUnlessStarted();
}

std::unique_ptr<JobFile> VirtualPrinter::makeJobFile(const ReceivedJob &job, QString &why)
{
    std::unique_ptr<JobFile> file = JobFile::claim(folder, nextNumber, why);
    if (file)
        log(QStringLiteral("job %1 from %2: receiving").arg(jobName(file->number()), job.peer()));
    return file;
}

void VirtualPrinter::jobEnded(ReceivedJob *job)
{
    if (job->ending() == ReceivedJob::Lost)
        log(QStringLiteral("a job from %1 is lost: %2; its connection was reset").arg(job->peer(), job->reason()));
    else if (!job->file() && job->ending() == ReceivedJob::Idle)
        log(QStringLiteral("a connection from %1 sent nothing for %2 s and was closed")
                .arg(job->peer())
                .arg(options.idleTimeoutMs / 1000.0));
    else if (job->file())
        save(job, QStringLiteral("job %1 from %2: ").arg(jobName(job->file()->number()), job->peer()));

    // The job may still be on the call stack: it goes once the event loop is back.
    QTimer::singleShot(0, &context, [this, job]() {
        jobs.erase(job);
        acceptor.connectionEnded();
        checkIdle();
    });
}

void VirtualPrinter::save(ReceivedJob *job, const QString &start)
{
    const bool complete = job->ending() == ReceivedJob::Complete;
    const QString base = jobName(job->file()->number()) + (complete ? QString() : QStringLiteral(".partial"));
    const QString binName = base + QStringLiteral(".bin");
    QString line = start;
    if (!complete)
        line +=
            QStringLiteral("cut off after %1: %2; ").arg(counted(job->received(), "byte", "bytes")).arg(job->reason());
    else
        line += QStringLiteral("%1; ").arg(counted(job->received(), "byte", "bytes"));

    QString why;
    if (!job->file()->rename(binName, why)) {
        log(line
            + QStringLiteral("kept as %1, since it cannot be named %2: %3").arg(job->file()->path(), binName, why));
        return;
    }
    line += QStringLiteral("saved as %1").arg(binName);
    JobNews news;
    news.name = jobName(job->file()->number());
    if (cuttingOff)
        news.notDrawn = QStringLiteral("the printer stopped");
    else if (!drawings.add(news.name, job->file()->path(), folder.filePath(base + QStringLiteral(".png"))))
        news.notDrawn = QStringLiteral("%1 drawings wait already").arg(DrawingQueue::capacity);
    if (!news.notDrawn.isEmpty()) {
        line += QStringLiteral(", not drawn: ") + news.notDrawn;
        news.drawingDone = true;
    }
    log(line);
    tellWatcher(news);
}

void VirtualPrinter::stop(const std::function<void()> &onIdle)
{
    stopping = true;
    whenIdle = onIdle;
    acceptor.close();
    std::vector<ReceivedJob *> notStarted;
    for (const auto &entry : jobs)
        if (!entry.first->file() && !entry.first->hasEnded())
            notStarted.push_back(entry.first);
    for (ReceivedJob *job : notStarted)
        job->stopUnlessStarted();
    int underWay = 0;
    for (const auto &entry : jobs)
        underWay += entry.first->file() && !entry.first->hasEnded() ? 1 : 0;
    if (underWay > 0)
        log(QStringLiteral("stopping: waiting for %1 under way").arg(plural(underWay, "job", "jobs")));
    checkIdle();
}

void VirtualPrinter::cutOff()
{
    cuttingOff = true;
    drawings.dropWaiting();
    std::vector<ReceivedJob *> underWay;
    for (const auto &entry : jobs)
        underWay.push_back(entry.first);
    for (ReceivedJob *job : underWay)
        job->stop();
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
    if (stopping && jobs.empty() && drawings.idle() && whenIdle) {
        const std::function<void()> call = whenIdle;
        whenIdle = nullptr;
        call();
    }
}

} // namespace velkora
