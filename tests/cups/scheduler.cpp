#include "scheduler.h"

#include "serverBin.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>

namespace {

// Bounds for a scheduler that hangs, not measures of speed.
const int hungStartMs = 30000;
const int hungQueueMs = 90000;
const int pollMs = 200;

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

Scheduler::Scheduler(const QString &folder) : folder(folder)
{
}

Scheduler::~Scheduler()
{
    if (cupsd && cupsd->state() != QProcess::NotRunning) {
        cupsd->terminate();
        if (!cupsd->waitForFinished(hungStartMs))
            cupsd->kill();
        cupsd->waitForFinished();
    }
}

QString Scheduler::path(const QString &name) const
{
    return QDir(folder).filePath(name);
}

QString Scheduler::writeConfiguration(quint16 port) const
{
    for (const char *name : {"log", "spool/tmp", "cache", "state", "ppd"})
        if (!QDir(folder).mkpath(QString::fromLatin1(name)))
            return QStringLiteral("cannot make %1").arg(path(QString::fromLatin1(name)));
    // No authentication on loopback, and a failing filter ends its job rather than
    // stopping the queue, so the test sees the failure in the job's log.
    const QString scheduler =
        QStringLiteral("Listen 127.0.0.1:%1\n"
                       "LogLevel debug\n"
                       "Browsing No\n"
                       "WebInterface No\n"
                       "DefaultAuthType None\n"
                       "ErrorPolicy abort-job\n"
                       "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(port);
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "ServerBin %1/server-bin\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool/tmp\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "User lp\n"
                                         "Group lp\n"
                                         "SystemGroup root\n"
                                         "FileDevice No\n")
                              .arg(folder);
    if (!writeText(path(QStringLiteral("cupsd.conf")), scheduler)
        || !writeText(path(QStringLiteral("cups-files.conf")), files))
        return QStringLiteral("cannot write the configuration in %1").arg(folder);
    return QString();
}

QString Scheduler::start()
{
    if (!QDir().mkpath(folder) || !openToAll(folder))
        return QStringLiteral("cannot open %1 to the scheduler's user").arg(folder);
    const quint16 port = freeLoopbackPort();
    if (port == 0)
        return QStringLiteral("no free port on 127.0.0.1");
    server = QStringLiteral("127.0.0.1:%1").arg(port);
    QString failure = writeConfiguration(port);
    if (failure.isEmpty())
        failure = layOutServerBin(path(QStringLiteral("server-bin")));
    if (!failure.isEmpty())
        return failure;

    cupsd = std::make_unique<QProcess>();
    cupsd->setProcessChannelMode(QProcess::MergedChannels);
    cupsd->start(QStringLiteral(VELKORA_CUPSD_PATH),
                 {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                  path(QStringLiteral("cups-files.conf"))});
    if (!cupsd->waitForStarted(hungStartMs))
        return QStringLiteral("cupsd did not start: %1").arg(cupsd->errorString());
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < hungStartMs) {
        if (cupsd->state() == QProcess::NotRunning)
            return QStringLiteral("cupsd ended: %1 %2").arg(QString::fromLocal8Bit(cupsd->readAll()), errorLog());
        if (command(QStringLiteral("lpstat"), {QStringLiteral("-r")}).standardOutput.startsWith("scheduler is running"))
            return QString();
        QThread::msleep(pollMs);
    }
    return QStringLiteral("cupsd did not answer on %1").arg(server);
}

ProgramRun Scheduler::command(const QString &program, const QStringList &arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), server);
    return runProgram(program, arguments, QByteArray(), environment);
}

bool Scheduler::waitForIdleQueue(const QString &queue) const
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < hungQueueMs) {
        const ProgramRun pending = command(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
        if (pending.exitCode == 0 && pending.standardOutput.trimmed().isEmpty())
            return true;
        QThread::msleep(pollMs);
    }
    return false;
}

QString Scheduler::errorLog() const
{
    QFile log(path(QStringLiteral("log/error_log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}
