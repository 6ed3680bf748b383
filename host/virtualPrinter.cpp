#include "virtualPrinter.h"

#include "jobDrawing.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

namespace velkora {

namespace {

QString jobName(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

// The names a job's files take; a number is free when none of them is there.
QStringList namesOf(int number)
{
    const QString name = jobName(number);
    return {name + QStringLiteral(".receiving"), name + QStringLiteral(".bin"), name + QStringLiteral(".png"),
            name + QStringLiteral(".partial.bin"), name + QStringLiteral(".partial.png")};
}

// Numbering goes on after the jobs already in the folder, so a restart overwrites none.
int firstFreeNumber(const QDir &folder)
{
    static const QRegularExpression jobFile(QStringLiteral("^([0-9]{6,9})\\."));
    int highest = 0;
    for (const QString &name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch match = jobFile.match(name);
        if (match.hasMatch())
            highest = qMax(highest, match.captured(1).toInt());
    }
    return highest + 1;
}

QString plural(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

VirtualPrinter::VirtualPrinter(const VirtualPrinterOptions &options, std::function<void(const QString &)> log)
    : options(options), folder(options.folder), log(std::move(log))
{
    QObject::connect(&server, &QTcpServer::newConnection, [this]() { accept(); });
}

VirtualPrinter::~VirtualPrinter()
{
    server.close();
    numbers.clear();
    jobs.clear();
}

Failure VirtualPrinter::listen(const QHostAddress &address, quint16 port)
{
    nextNumber = firstFreeNumber(folder);
    if (!server.listen(address, port))
        return Failure(ExitStatus::transport, QStringLiteral("cannot listen on %1:%2: %3")
                                                  .arg(address.toString()).arg(port).arg(server.errorString()));
    return Failure();
}

QString VirtualPrinter::address() const
{
    const QHostAddress host = server.serverAddress();
    const QString name = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                         : host.toString();
    return QStringLiteral("%1:%2").arg(name).arg(server.serverPort());
}

int VirtualPrinter::nextFreeNumber()
{
    for (;;) {
        const int number = nextNumber++;
        bool free = true;
        for (const QString &name : namesOf(number))
            free = free && !QFileInfo::exists(folder.filePath(name)) && !QFileInfo(folder.filePath(name)).isSymLink();
        if (free)
            return number;
    }
}

void VirtualPrinter::accept()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        if (stopping) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const int number = nextFreeNumber();
        const QString temporary = folder.filePath(namesOf(number).first());
        auto job = std::make_unique<ReceivedJob>(socket, temporary, options.maxBytes, options.idleTimeoutMs,
                                                 [this](ReceivedJob *ended) { jobEnded(ended); });
        ReceivedJob *key = job.get();
        jobs[key] = std::move(job);
        numbers[key] = number;
        if (!key->start()) {
            log(QStringLiteral("job %1 from %2 refused: cannot write %3: %4")
                    .arg(jobName(number), key->peer(), temporary, key->file().errorString()));
            numbers.erase(key);
            jobs.erase(key);
        } else if (numbers.count(key)) {
            log(QStringLiteral("job %1 from %2: receiving").arg(jobName(number), key->peer()));
        }
    }
}

void VirtualPrinter::jobEnded(ReceivedJob *job)
{
    const int number = numbers.at(job);
    const bool complete = job->ending() == ReceivedJob::Complete;
    const QString base = jobName(number) + (complete ? QString() : QStringLiteral(".partial"));
    const QString binName = base + QStringLiteral(".bin");
    const QString pngName = base + QStringLiteral(".png");

    QString line = QStringLiteral("job %1 from %2: ").arg(jobName(number), job->peer());
    if (!complete)
        line += QStringLiteral("cut off after %1 bytes: %2; ").arg(job->received()).arg(job->reason());
    else
        line += QStringLiteral("%1 bytes; ").arg(job->received());

    // rename does not replace a file that appeared under the name meanwhile.
    if (!job->file().rename(folder.filePath(binName))) {
        log(line + QStringLiteral("kept as %1, since it cannot be named %2: %3")
                       .arg(job->file().fileName(), binName, job->file().errorString()));
    } else {
        int warnings = 0;
        JobDrawingOptions drawing;
        drawing.warning = [&](const DecodeWarning &) { ++warnings; };
        const Failure drawn = drawJobFile(folder.filePath(binName), folder.filePath(pngName), drawing);
        line += QStringLiteral("saved as %1, ").arg(binName);
        line += drawn ? QStringLiteral("not drawn: %1").arg(drawn.message()) : QStringLiteral("drawn as %1").arg(pngName);
        if (warnings > 0)
            line += QStringLiteral("; %1, listed by velkora-print preview --text %2")
                        .arg(plural(warnings, "warning", "warnings"), folder.filePath(binName));
        log(line);
    }

    numbers.erase(job);
    // The job may still be on the call stack: it goes once the event loop is back.
    QTimer::singleShot(0, &server, [this, job]() {
        jobs.erase(job);
        checkIdle();
    });
}

void VirtualPrinter::stop(const std::function<void()> &onIdle)
{
    stopping = true;
    whenIdle = onIdle;
    server.close();
    if (!jobs.empty())
        log(QStringLiteral("stopping: waiting for %1 under way").arg(plural(int(jobs.size()), "job", "jobs")));
    checkIdle();
}

void VirtualPrinter::cutOff()
{
    std::vector<ReceivedJob *> underWay;
    for (const auto &entry : jobs)
        if (numbers.count(entry.first))
            underWay.push_back(entry.first);
    for (ReceivedJob *job : underWay)
        job->stop();
}

void VirtualPrinter::checkIdle()
{
    if (stopping && jobs.empty() && whenIdle) {
        const std::function<void()> call = whenIdle;
        whenIdle = nullptr;
        call();
    }
}

} // namespace velkora
