#include "jobPageServer.h"

#include <sys/stat.h>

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

} // namespace

JobPageServer::JobPageServer(const JobPageOptions &options, std::function<void(const QString &)> log)
    : options(options)
    , folder(options.folder)
    , log(std::move(log))
{
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this]() { take(); });
}

JobPageServer::~JobPageServer()
{
    server.close();
    const QSet<HttpConnection *> open = connections;
    connections.clear();
    qDeleteAll(open);
}

Outcome<Done> JobPageServer::listen(const QHostAddress &address, quint16 port)
{
    if (!server.listen(address, port))
        return Failure(ExitStatus::Serving, QStringLiteral("cannot serve the job page on %1:%2: %3")
                                                .arg(address.toString())
                                                .arg(port)
                                                .arg(server.errorString()));
    return done;
}

QString JobPageServer::address() const
{
    const QHostAddress host = server.serverAddress();
    const QString shown = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                           : host.toString();
    return QStringLiteral("http://%1:%2/").arg(shown).arg(server.serverPort());
}

void JobPageServer::jobNews(const JobNews &news)
{
    JobNote &note = notes[news.name];
    note.drawingDone = news.drawingDone;
    note.warnings = news.warnings;
    note.notDrawn = news.notDrawn;
    // A page that takes no more events is closed, and leaves the set, as they are sent.
    const QSet<HttpConnection *> open = connections;
    for (HttpConnection *connection : open)
        connection->sendEvent(news.name.toLatin1());
}

void JobPageServer::take()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        if (connections.size() >= options.maxConnections) {
            socket->abort();
            delete socket;
            continue;
        }
        auto *connection = new HttpConnection(
            socket, options.timeoutMs, [this](const RequestHead &head) { return answer(head); },
            [this](HttpConnection *over) { ended(over); });
        connections.insert(connection);
    }
}

void JobPageServer::ended(HttpConnection *connection)
{
    if (connections.remove(connection))
        connection->deleteLater();
}

HttpAnswer JobPageServer::answer(const RequestHead &head) const
{
    if (head.method != "GET" && head.method != "HEAD")
        return statusAnswer(405);
    if (server.serverAddress().isLoopback() && !head.host.isEmpty() && !isLoopbackName(head.host))
        return statusAnswer(403);
    // Paths are compared as sent: nothing is decoded, so no escape leads anywhere else.
    const QByteArray &path = head.path;
    const QByteArray html = "text/html; charset=utf-8";
    if (path == "/" || path == "/list") {
        int all = 0;
        const QByteArray list = jobListHtml(newestJobs(folder, options.mostJobs, all), all, notes);
        return textAnswer(html, path == "/" ? jobPageHtml(folder.absolutePath(), list) : list);
    }
    if (path == "/page.js")
        return textAnswer("text/javascript; charset=utf-8", jobPageScript());
    if (path == "/events") {
        HttpAnswer answer = textAnswer("text/event-stream", QByteArray());
        answer.eventStream = true;
        return answer;
    }
    if (path.startsWith("/jobs/"))
        return fileAnswer(QString::fromLatin1(path.mid(6)));
    return statusAnswer(404);
}

HttpAnswer JobPageServer::fileAnswer(const QString &name) const
{
    const int descriptor = openJobFile(folder, name);
    if (descriptor < 0)
        return statusAnswer(404);
    struct stat status = {};
    ::fstat(descriptor, &status);
    HttpAnswer answer;
    answer.file = descriptor;
    answer.fileBytes = status.st_size;
    if (name.endsWith(QLatin1String(".png"))) {
        answer.contentType = "image/png";
    } else {
        answer.contentType = "application/octet-stream";
        answer.downloadName = name.toLatin1();
    }
    return answer;
}

} // namespace velkora
