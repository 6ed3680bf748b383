/*
 * Runs a virtual printer that takes jobs over the network and saves them in a folder, with a web
 * page of them if asked. serveOptions checks the command line; serve prepares the folder, starts
 * to listen, sets up the signals and writes the ready file, in that order, and then stays in Qt's
 * event loop. The printer's news of each job goes to the page and then into the ready file. The
 * first signal starts an orderly stop, and the command ends with the status Stopped.
 */
#include "commands.h"

#include "options.h"
#include "jobPageServer.h"
#include "listenAddress.h"
#include "jobFolder.h"
#include "virtualPrinter.h"
#include "fileSystem.h"
#include "processControl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>

#include <memory>

namespace velkora {

namespace {

// 67108864 bytes, that is 64 MiB; the help text shows it as the plain number.
const qint64 defaultMaxBytes = 64 * 1024 * 1024;
// A job is read back whole to be drawn.
const qint64 largestMaxBytes = 1024 * 1024 * 1024;
const int defaultMaxConnections = 64;
const int largestMaxConnections = 100000;

// The virtual printer's log on standard error: one line per event, each with the time
// it happened, whole even when several threads write at once.
void serveLogLine(const QString &line)
{
    static QMutex oneAtATime;
    // A descriptor of its own: while a drawing writes its PNG, standard error itself
    // goes nowhere for a moment (libpng's complaints), and the log must not go with it.
    static const int log = unsilencedStandardError();
    // The line is put together before the lock is taken, so the time in it is that of the event
    // and not that of a wait for other threads.
    const QByteArray text = QStringLiteral("%1 velkora-print serve: %2\n")
                                .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), line)
                                .toLocal8Bit();
    // Held until the function returns, so that a line written in several parts is not broken up by
    // another thread's.
    const QMutexLocker lock(&oneAtATime);
    qint64 written = 0;
    writeAll(log, text.constData(), text.size(), written);
}

struct ServeOptions
{
    ListenAddress address;
    VirtualPrinterOptions printer;
    // Set when the page of received jobs is served.
    bool web = false;
    // Filled only when web is true.
    ListenAddress webAddress;
    // Where to tell another program that serve is ready; empty for nowhere.
    QString readyFile;
};

// key=value lines, written whole under a temporary name and renamed, so that a reader
// finds the old file, the new one or none, never a part.
Outcome<Done> writeReadyFile(const QString &path, const QList<QPair<QString, QString>> &values)
{
    // One line for each pair, in the order given, for example state=listening.
    QByteArray text;
    for (const auto &value : values)
        text += value.first.toUtf8() + '=' + value.second.toUtf8() + '\n';
    // The steps below run in turn and stop at the first that fails. Without a commit QSaveFile
    // drops its temporary file and leaves the old one as it was.
    QSaveFile file(path);
    // QSaveFile's commit checks only what its writes saw: the last buffer's fate is flush's.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() || !file.commit())
        return Failure(ExitStatus::Output,
                       QStringLiteral("cannot write the ready file %1: %2").arg(path, file.errorString()));
    return done;
}

Outcome<qint64> maxBytesOption(const QCommandLineParser &parser)
{
    bool isNumber = false;
    const QString value = parser.value(QStringLiteral("max-bytes"));
    const qint64 bytes = value.toLongLong(&isNumber);
    // toLongLong gives 0 for what is not a number, and isNumber tells it from a typed 0; both are
    // refused, as is anything above 1073741824.
    if (!isNumber || bytes < 1 || bytes > largestMaxBytes)
        return badValue(QStringLiteral("max-bytes"), value,
                        QStringLiteral("give a number of bytes from 1 to %1").arg(largestMaxBytes));
    return bytes;
}

// Returns at the first option that is wrong, so just one problem is told at a time. Nothing is
// created or opened here.
Outcome<ServeOptions> serveOptions(const QCommandLineParser &parser)
{
    if (!commandArguments(parser).isEmpty())
        return Failure(ExitStatus::Usage, QStringLiteral("serve takes no arguments besides its options"));
    // There is no default folder, as jobs written to a place nobody chose would be hard to find.
    if (!parser.isSet(QStringLiteral("dir")))
        return Failure(ExitStatus::Usage, QStringLiteral("serve needs --dir, the folder for the jobs"));
    ServeOptions options;
    const QString listen = parser.value(QStringLiteral("listen"));
    const Outcome<ListenAddress> address = listenAddress(listen);
    if (address.failed())
        return badValue(QStringLiteral("listen"), listen, address.failure().message());
    options.address = address.value();
    const Outcome<qint64> maxBytes = maxBytesOption(parser);
    if (maxBytes.failed())
        return maxBytes.failure();
    options.printer.maxBytes = maxBytes.value();
    const Outcome<int> idleTimeout = millisecondsOption(parser, QStringLiteral("idle-timeout"));
    if (idleTimeout.failed())
        return idleTimeout.failure();
    // The option is given in seconds and kept in milliseconds. serve passes the same value on to
    // the web page as its timeout.
    options.printer.idleTimeoutMs = idleTimeout.value();
    const Outcome<int> maxConnections = integerOption(parser, QStringLiteral("max-connections"), 1,
                                                      largestMaxConnections);
    if (maxConnections.failed())
        return maxConnections.failure();
    options.printer.maxConnections = maxConnections.value();
    options.printer.folder = parser.value(QStringLiteral("dir"));
    if (parser.isSet(QStringLiteral("web"))) {
        const QString web = parser.value(QStringLiteral("web"));
        const Outcome<ListenAddress> webAddress = listenAddress(web);
        if (webAddress.failed())
            return badValue(QStringLiteral("web"), web, webAddress.failure().message());
        options.web = true;
        options.webAddress = webAddress.value();
    }
    // Empty when the option is not given, which tellReady takes as nothing to write.
    options.readyFile = parser.value(QStringLiteral("ready-file"));
    return options;
}

Outcome<Done> serve(const ServeOptions &options)
{
    const QString &folder = options.printer.folder;
    // Comes before the printer listens, so no job can arrive while there is no folder for it.
    const Outcome<Done> prepared = JobFolder(folder).prepare(serveLogLine);
    if (prepared.failed())
        return prepared;
    // The number asked for may be more than the process has descriptors for; the printer is given
    // the number that comes back instead.
    const Outcome<int> cap = connectionsWithinDescriptorLimit(options.printer.maxConnections, serveLogLine);
    if (cap.failed())
        return cap.failure();
    VirtualPrinterOptions printerOptions = options.printer;
    printerOptions.maxConnections = cap.value();

    // Made before the printer, so that it outlives the printer's last news.
    std::unique_ptr<JobPageServer> page;
    // Declared after page and so destroyed before it. Moving the two lines would let the printer
    // report a job to a page that is gone.
    VirtualPrinter printer(printerOptions, serveLogLine);
    // From here on clients can connect, but the events of Qt are handled only once exec runs
    // below.
    const Outcome<Done> listening = printer.listen(options.address.host, options.address.port);
    if (listening.failed())
        return listening;

    if (options.web) {
        JobPageOptions pageOptions;
        pageOptions.folder = folder;
        pageOptions.timeoutMs = options.printer.idleTimeoutMs;
        // Stays null without --web, and the code below tests the pointer and not the option.
        page = std::make_unique<JobPageServer>(pageOptions, serveLogLine);
        const Outcome<Done> serving = page->listen(options.webAddress.host, options.webAddress.port);
        if (serving.failed())
            return serving;
        serveLogLine(QStringLiteral("the page of received jobs is on %1").arg(page->address()));
    }

    // The values that do not change while serve runs. The address is asked of the printer and not
    // taken from the options, because port 0 becomes a real port only by listening.
    QList<QPair<QString, QString>> ready = {{QStringLiteral("printer"), printer.address()}};
    if (page)
        ready.append({QStringLiteral("page"), page->address()});
    ready.append({QStringLiteral("pid"), QString::number(QCoreApplication::applicationPid())});
    // Captured by reference in tellReady, so a change made when the signal comes shows in the next
    // file written.
    QString state = QStringLiteral("listening");
    // Writes the whole file anew each time, with the counts of this moment. Without a ready file
    // it succeeds and does nothing.
    const auto tellReady = [&]() {
        const JobCounts counts = printer.counts();
        QList<QPair<QString, QString>> values = ready;
        values.append({QStringLiteral("state"), state});
        values.append({QStringLiteral("saved"), QString::number(counts.saved)});
        values.append({QStringLiteral("drawn"), QString::number(counts.drawn)});
        return options.readyFile.isEmpty() ? Outcome<Done>(done) : writeReadyFile(options.readyFile, values);
    };
    // For use once serve is running: a ready file that cannot be written is then a line in the log
    // and no reason to turn jobs away. The first writing calls tellReady itself and ends serve if
    // it fails.
    const auto tellReadyOrLog = [&]() {
        const Outcome<Done> told = tellReady();
        if (told.failed())
            serveLogLine(told.failure().message());
    };
    // Each job's line is logged before the file counts it, so that a program that waits
    // on the counts finds the line, and the page told.
    printer.watchJobs([&](const JobNews &news) {
        // The page is told before the file is written, so a program that sees the new count finds
        // the job on the page too.
        if (page)
            page->jobNews(news);
        tellReadyOrLog();
    });

    // The first signal lets the jobs under way finish; a second one cuts them off.
    int signalsSeen = 0;
    StopSignals stopSignals;
    const Outcome<Done> installed = stopSignals.install([&]() {
        // Only the first signal asks for the orderly stop. Each later one, not just the second,
        // calls cutOff.
        if (++signalsSeen == 1) {
            // stop takes what is to be done at its end: leaving the event loop, which lets exec
            // return. The 0 is not the exit status of the command, as serve does not look at what
            // exec returns.
            printer.stop([]() { QCoreApplication::exit(0); });
            // Told once the log says what the stop waits for.
            state = QStringLiteral("stopping");
            tellReadyOrLog();
        } else {
            printer.cutOff();
        }
    });
    if (installed.failed())
        return installed;

    // Written only after the signals are set up, since a program that reads the pid may send one
    // at once.
    const Outcome<Done> told = tellReady();
    if (told.failed())
        return told;
    serveLogLine(QStringLiteral("listening on %1; jobs go to %2").arg(printer.address(), folder));
    // Blocks here until the callback given to stop calls exit.
    QCoreApplication::exec();
    // Reached after an orderly stop as well, so the caller sees the status Stopped even when every
    // job was finished.
    return Failure(ExitStatus::Stopped, QStringLiteral("serve stopped by a signal"));
}

} // namespace

void describeServeCommand(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("listen"),
                      QStringLiteral("The address and port to take jobs on (default: 127.0.0.1:9100, this machine "
                                     "only; 0.0.0.0:9100 opens it to the network). Port 0 picks a free one."),
                      QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:9100")});
    parser.addOption({QStringLiteral("dir"),
                      QStringLiteral("The folder for the jobs: NNNNNN.bin and NNNNNN.png, or NNNNNN.partial.bin "
                                     "for a job cut off. Made if missing."),
                      QStringLiteral("DIR")});
    // Shown and parsed from the same constant, so the help cannot name another default than the
    // one in force.
    parser.addOption(
        {QStringLiteral("max-bytes"),
         QStringLiteral("The largest job; a larger one is cut off there (default: %1).").arg(defaultMaxBytes),
         QStringLiteral("BYTES"), QString::number(defaultMaxBytes)});
    // The default is text in seconds, read like a value the user typed, so it passes through the
    // same conversion to milliseconds.
    parser.addOption({QStringLiteral("idle-timeout"),
                      QStringLiteral("Seconds a job may send nothing before it is cut off (default: 30)."),
                      QStringLiteral("SECONDS"), QStringLiteral("30")});
    parser.addOption({QStringLiteral("max-connections"),
                      QStringLiteral("Connections taken at once; further clients wait their turn (default: %1).")
                          .arg(defaultMaxConnections),
                      QStringLiteral("N"), QString::number(defaultMaxConnections)});
    parser.addOption({QStringLiteral("web"),
                      QStringLiteral("Also serve a web page of the received jobs, newest first with their drawings, "
                                     "on HOST:PORT (127.0.0.1:8080 for this machine only). Requests must arrive "
                                     "within --idle-timeout."),
                      QStringLiteral("HOST:PORT")});
    parser.addOption({QStringLiteral("ready-file"),
                      QStringLiteral("Once listening, write key=value lines to PATH, whole or not at all, and "
                                     "again after each job: printer (HOST:PORT), page (with --web), pid, state "
                                     "(listening, then stopping after the first signal), saved and drawn (the "
                                     "jobs saved and drawn so far). For programs that start serve."),
                      QStringLiteral("PATH")});
}

Outcome<Done> runServeCommand(const QCommandLineParser &parser)
{
    // serve runs only with options that passed every check; otherwise the failure is returned and
    // no port is opened.
    return serveOptions(parser).andThen(serve);
}

} // namespace velkora
