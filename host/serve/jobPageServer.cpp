#include "jobPageServer.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>

#include <algorithm>

#include "sockets.h"
#include "listenAddress.h"
#include "fileSystem.h"

namespace velkora {

namespace {

HttpAnswer textAnswer(const QByteArray &contentType, const QByteArray &body)
{
    HttpAnswer answer;
    answer.contentType = contentType;
    answer.body = body;
    return answer;
}

HttpAnswer statusAnswer(int status)
{
    HttpAnswer answer;
    answer.status = status;
    return answer;
}

// A page on loopback answers only to a loopback name, so that no web site can make a
// browser fetch the jobs under a name of its own that resolves to this machine.
bool isLoopbackName(const QByteArray &host)
{
    QByteArray name = host;
    if (name.startsWith('[')) {
        name = name.mid(1, name.indexOf(']') - 1);
    } else {
        const int colon = name.lastIndexOf(':');
        if (colon >= 0)
            name = name.left(colon);
    }
    return name.toLower() == "localhost" || QHostAddress(QString::fromLatin1(name)).isLoopback();
}

// ?before=N, N a job number; 0 without it, -1 for anything else.
int beforeNumber(const QByteArray &query)
{
    if (query.isEmpty())
        return 0;
    if (!query.startsWith("before="))
        return -1;
    const QByteArray digits = query.mid(7);
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return -1;
    return digits.toInt();
}

} // namespace

JobPageServer::JobPageServer(const JobPageOptions &options, std::function<void(const QString &)> log)
    : options(options)
    , folder(options.folder)
    , log(std::move(log))
{
    // Clients past the pending ones wait in the system's queue, not in this process.
    server.setMaxPendingConnections(options.maxRequests);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this]() { take(); });
}

JobPageServer::~JobPageServer()
{
    server.close();
    qDeleteAll(connections.children());
}

Outcome<Done> JobPageServer::listen(const QHostAddress &address, quint16 port)
{
    // A socket of its own: QTcpServer's queue holds 50, and clients past the caps wait there.
    const Outcome<qintptr> socket = listeningSocket(address, port);
    if (socket.failed())
        return socket.failure().about(
            QStringLiteral("cannot serve the job page on %1:%2").arg(address.toString()).arg(port));
    if (!server.setSocketDescriptor(socket.value())) {
        closeSocket(socket.value());
        return Failure(ExitStatus::Serving, QStringLiteral("cannot serve the job page on %1:%2: %3")
                                                .arg(address.toString())
                                                .arg(port)
                                                .arg(server.errorString()));
    }
    return done;
}

QString JobPageServer::address() const
{
    return QStringLiteral("http://%1/").arg(addressText(server.serverAddress(), server.serverPort()));
}

void JobPageServer::jobNews(const JobNews &news)
{
    const int number = news.name.toInt();
    const QString saving = folder.savedJob(number);
    if (saving.isEmpty())
        saved.remove(number);
    else
        saved.insert(number, saving);
    JobNote &note = notes[number];
    note.drawingDone = news.drawingDone;
    note.warnings = news.warnings;
    note.firstWarnings = news.firstWarnings;
    note.notDrawn = news.notDrawn;
    while (notes.size() > options.mostNotes)
        notes.erase(notes.begin());
    // A page that takes no more events is closed as they are sent.
    for (HttpConnection *connection : open())
        connection->sendEvent(news.name.toLatin1());
}

QList<HttpConnection *> JobPageServer::open() const
{
    QList<HttpConnection *> all;
    for (HttpConnection *connection : connections.findChildren<HttpConnection *>(QString(), Qt::FindDirectChildrenOnly))
        if (!connection->isOver())
            all.append(connection);
    return all;
}

int JobPageServer::servedRequests() const
{
    int requests = 0;
    for (const HttpConnection *connection : open())
        requests += connection->isStarted() && !connection->streamsEvents() ? 1 : 0;
    return requests;
}

int JobPageServer::openRequests() const
{
    int requests = 0;
    for (const HttpConnection *connection : open())
        requests += connection->streamsEvents() ? 0 : 1;
    return requests;
}

void JobPageServer::take()
{
    while (openRequests() < 2 * options.maxRequests) {
        QTcpSocket *socket = server.nextPendingConnection();
        if (!socket)
            return;
        auto *connection = new HttpConnection(
            socket, options.timeoutMs, [this](const RequestHead &head) { return answer(head); },
            [this](HttpConnection *over) { ended(over); }, &connections);
        if (servedRequests() < options.maxRequests) {
            connection->start();
            continue;
        }
        waiting.append(connection);
        QTimer::singleShot(1000, connection, [this, connection]() {
            if (waiting.removeOne(connection))
                connection->refuse(busy(1));
        });
    }
}

void JobPageServer::startWaiting()
{
    while (!waiting.isEmpty() && servedRequests() < options.maxRequests)
        waiting.takeFirst()->start();
}

void JobPageServer::ended(HttpConnection *connection)
{
    waiting.removeOne(connection);
    connection->deleteLater();
    startWaiting();
    take();
}

HttpAnswer JobPageServer::busy(int retryAfterSeconds)
{
    ++busyAnswers;
    if (!sinceBusyLogged.isValid() || sinceBusyLogged.hasExpired(60000)) {
        log(QStringLiteral("the job page is busy: %1 answered 503 since the last such line (at most %2 requests and "
                           "%3 event streams at once)")
                .arg(busyAnswers == 1 ? QStringLiteral("1 request") : QStringLiteral("%1 requests").arg(busyAnswers))
                .arg(options.maxRequests)
                .arg(options.maxEventStreams));
        busyAnswers = 0;
        sinceBusyLogged.start();
    }
    HttpAnswer answer = statusAnswer(503);
    answer.retryAfterSeconds = retryAfterSeconds;
    return answer;
}

HttpAnswer JobPageServer::answer(const RequestHead &head)
{
    if (head.method != "GET" && head.method != "HEAD")
        return statusAnswer(405);
    if (server.serverAddress().isLoopback() && !head.host.isEmpty() && !isLoopbackName(head.host))
        return statusAnswer(403);
    // Paths are compared as sent: nothing is decoded, so no escape leads anywhere else.
    const QByteArray &path = head.path;
    if (path == "/events") {
        const QList<HttpConnection *> all = open();
        const int streams = int(std::count_if(all.cbegin(), all.cend(),
                                              [](const HttpConnection *open) { return open->streamsEvents(); }));
        if (streams >= options.maxEventStreams)
            return busy(10);
        HttpAnswer answer = textAnswer("text/event-stream", QByteArray());
        answer.eventStream = true;
        // A stream leaves the requests' places: the next waiting one goes on.
        QTimer::singleShot(0, &connections, [this]() { startWaiting(); });
        return answer;
    }
    if (path == "/" || path == "/list")
        return listAnswer(head);
    if (path == "/page.js")
        return textAnswer("text/javascript; charset=utf-8", jobPageScript());
    if (path == "/page.css")
        return textAnswer("text/css; charset=utf-8", jobPageStyle());
    if (path.startsWith("/jobs/"))
        return fileAnswer(QString::fromLatin1(path.mid(6)));
    return statusAnswer(404);
}

const QMap<int, QString> &JobPageServer::savedJobs()
{
    if (!sinceListed.isValid() || sinceListed.hasExpired(1000)) {
        saved = folder.savedJobs();
        sinceListed.start();
    }
    return saved;
}

HttpAnswer JobPageServer::listAnswer(const RequestHead &head)
{
    const int before = beforeNumber(head.query);
    if (before < 0)
        return statusAnswer(400);
    const QByteArray list = jobListHtml(newestJobs(folder, savedJobs(), options.mostJobs, before), notes);
    return textAnswer("text/html; charset=utf-8",
                      head.path == "/" ? jobPageHtml(QDir::toNativeSeparators(folder.absolutePath()), list) : list);
}

HttpAnswer JobPageServer::fileAnswer(const QString &name) const
{
    const int descriptor = folder.open(name);
    if (descriptor < 0)
        return statusAnswer(404);
    const std::optional<FileState> state = regularFileState(descriptor);
    HttpAnswer answer;
    answer.file = descriptor;
    answer.fileBytes = state ? state->size : 0;
    if (name.endsWith(QLatin1String(".png"))) {
        answer.contentType = "image/png";
    } else {
        answer.contentType = "application/octet-stream";
        answer.downloadName = name.toLatin1();
    }
    return answer;
}

} // namespace velkora
