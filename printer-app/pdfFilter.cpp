#include "jobFilters.h"

#include "appLimits.h"
#include "deviceSending.h"
#include "receiptDriver.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/pidfd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkora {

const char pdfRenderer[] = "/usr/bin/pdftoppm";

namespace {

// Generous for a receipt, far below what a hostile file could make the renderer take.
const rlim_t rendererMemoryBytes = rlim_t(768) << 20;
const rlim_t rendererCpuSeconds = 60;
const int rendererWallSeconds = 90;
const char mostPages[] = "500";
// Pages made ready to send while the renderer draws on: a few, so that what is held
// before anything is sent stays small.
const int pagesAhead = 8;

// The renderer's argument list, never a shell's command line: the file name is the
// spool's, but nothing of it is read as a command. Grey pages as PGM: PNG would be
// deflated by the renderer only to be inflated here again.
QVector<QByteArray> rendererArguments(const QString &pdf, const QString &prefix)
{
    return {pdfRenderer,
            "-gray",
            "-r",
            QByteArray::number(rollDpi),
            "-l",
            mostPages,
            "--",
            QFile::encodeName(pdf),
            QFile::encodeName(prefix)};
}

// The renderer's messages go to a file the filter reads after it: out of memory,
// pdftoppm says so there, writes a page of one pixel and ends with status 0.
void limitChild(const char *messages)
{
    const rlimit memory = {rendererMemoryBytes, rendererMemoryBytes};
    const rlimit cpu = {rendererCpuSeconds, rendererCpuSeconds};
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CPU, &cpu);
    const int quiet = ::open("/dev/null", O_RDWR);
    if (quiet >= 0) {
        ::dup2(quiet, STDIN_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
    }
    const int said = ::open(messages, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (said >= 0)
        ::dup2(said, STDERR_FILENO);
}

bool ranOutOfMemory(const QString &messages)
{
    QFile said(messages);
    return said.open(QIODevice::ReadOnly) && said.read(1 << 20).contains("Out of memory");
}

// The pages' send lists, each made as soon as the renderer has closed its file, while it
// draws the next: only the last page's is then left to make once it has ended. Nothing is
// sent before the renderer's verdict, so a PDF it fails on prints nothing, as before.
class DrawnPages
{
public:
    DrawnPages(pappl_job_t *job, const QString &folder)
        : job(job)
        , folder(folder)
        , watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (watch >= 0 && ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE) < 0) {
            ::close(watch);
            watch = -1;
        }
    }
    ~DrawnPages()
    {
        if (watch >= 0)
            ::close(watch);
    }
    DrawnPages(const DrawnPages &) = delete;
    DrawnPages &operator=(const DrawnPages &) = delete;

    // -1 without a watch: the pages are then all made after the renderer.
    int descriptor() const { return watch; }

    // After the watch woke: the pages closed since, made ready.
    void takeClosed()
    {
        alignas(inotify_event) char events[4096];
        ssize_t size = 0;
        while ((size = ::read(watch, events, sizeof(events))) > 0) {
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                const QString name = QFile::decodeName(event->len ? event->name : "");
                if (isPage(name) && made.size() < size_t(pagesAhead))
                    made.emplace(name, pictureSendList(job, QDir(folder).filePath(name)));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    // The renderer's pages in order, and each one's send list.
    QStringList names() const
    {
        return QDir(folder).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name);
    }
    Outcome<QVector<QByteArray>> sendList(const QString &name)
    {
        const auto found = made.find(name);
        if (found == made.end())
            return pictureSendList(job, QDir(folder).filePath(name));
        Outcome<QVector<QByteArray>> ready = std::move(found->second);
        made.erase(found);
        return ready;
    }

private:
    static bool isPage(const QString &name)
    {
        return name.startsWith(QLatin1String("page-")) && name.endsWith(QLatin1String(".pgm"));
    }

    pappl_job_t *const job;
    const QString folder;
    int watch;
    std::map<QString, Outcome<QVector<QByteArray>>> made;
};

// Waits for the renderer: its process descriptor wakes the wait the moment it ends (on a
// kernel without them, the next 50 ms turn does), the pages' watch each time it closes a
// page. A cancelled job or one past the wall-clock limit ends it.
Outcome<Done> waitForRenderer(pappl_job_t *job, pid_t child, int exited, const QString &messages, DrawnPages &pages)
{
    pollfd woken[2] = {{exited, POLLIN, 0}, {pages.descriptor(), POLLIN, 0}};
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !ranOutOfMemory(messages))
                return done;
            return Failure(ExitStatus::Input,
                           WIFSIGNALED(status) || WEXITSTATUS(status) == 0
                               ? QStringLiteral("the PDF could not be drawn within the renderer's memory and time")
                               : QStringLiteral("the PDF is damaged or not one poppler reads (pdftoppm status %1)")
                                     .arg(WEXITSTATUS(status)));
        }
        const bool late = waited.hasExpired(rendererWallSeconds * 1000);
        if (late || papplJobIsCanceled(job)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            if (late)
                return Failure(ExitStatus::Input,
                               QStringLiteral("the PDF took more than %1 s to draw").arg(rendererWallSeconds));
            return done;
        }
        if (::poll(woken, 2, 50) > 0 && (woken[1].revents & POLLIN))
            pages.takeClosed();
    }
}

Outcome<Done> render(pappl_job_t *job, const QString &pdf, const QString &prefix, const QString &messages,
                     DrawnPages &pages)
{
    const QVector<QByteArray> arguments = rendererArguments(pdf, prefix);
    const QByteArray messagesPath = QFile::encodeName(messages);
    QVector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.append(const_cast<char *>(argument.constData()));
    argv.append(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return Failure(ExitStatus::Memory, QStringLiteral("cannot start the PDF renderer"));
    if (child == 0) {
        limitChild(messagesPath.constData());
        ::execv(pdfRenderer, argv.data());
        ::_exit(127);
    }
    const int exited = ::pidfd_open(child, 0);
    const Outcome<Done> rendered = waitForRenderer(job, child, exited, messages, pages);
    if (exited >= 0)
        ::close(exited);
    return rendered;
}

} // namespace

bool filterPdf(pappl_job_t *job, pappl_device_t *device, void *)
{
    QTemporaryDir pages(QDir(QDir::tempPath()).filePath(QStringLiteral("velkora-pdf-XXXXXX")));
    if (!pages.isValid())
        return refuseJob(job, QStringLiteral("cannot make a folder for the PDF's pages"));
    DrawnPages drawn(job, pages.path());
    const Outcome<Done> rendered = render(job, QFile::decodeName(papplJobGetFilename(job)),
                                          pages.filePath(QStringLiteral("page")),
                                          pages.filePath(QStringLiteral("messages.txt")), drawn);
    if (rendered.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, rendered.failure());
    }
    const QStringList names = drawn.names();
    papplJobSetImpressions(job, names.size());
    for (const QString &name : names) {
        if (papplJobIsCanceled(job))
            return true;
        if (!sendPicture(job, device, drawn.sendList(name)))
            return false;
        papplJobSetImpressionsCompleted(job, 1);
    }
    return true;
}

} // namespace velkora
