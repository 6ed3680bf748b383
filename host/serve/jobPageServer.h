#ifndef VELKORA_HOST_SERVE_JOBPAGESERVER_H
#define VELKORA_HOST_SERVE_JOBPAGESERVER_H

// The page of received jobs, served over HTTP from the printer's own process: the jobs
// in the folder newest first with their drawings, and an event to the open pages each
// time a job is saved or drawn. Only GET and HEAD, and only the names it knows.

#include "httpConnection.h"
#include "jobNews.h"
#include "jobPageHtml.h"
#include "support/outcome.h"

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtNetwork/QTcpServer>

#include <functional>

namespace velkora {

struct JobPageOptions
{
    QString folder;
    // The time a client has to send its request, and to take each piece of a file.
    int timeoutMs = 30000;
    // Connections open at once; one more is closed as it comes.
    int maxConnections = 32;
    // The jobs the page lists; older ones are counted.
    int mostJobs = 200;
};

class JobPageServer
{
public:
    JobPageServer(const JobPageOptions &options, std::function<void(const QString &)> log);
    ~JobPageServer();
    JobPageServer(const JobPageServer &) = delete;
    JobPageServer &operator=(const JobPageServer &) = delete;

    Outcome<Done> listen(const QHostAddress &address, quint16 port);
    // http://HOST:PORT/
    QString address() const;
    // Tells the open pages; on the thread the server runs on.
    void jobNews(const JobNews &news);

private:
    void take();
    HttpAnswer answer(const RequestHead &head) const;
    HttpAnswer fileAnswer(const QString &name) const;
    void ended(HttpConnection *connection);

    const JobPageOptions options;
    const QDir folder;
    const std::function<void(const QString &)> log;
    QHash<QString, JobNote> notes;
    QSet<HttpConnection *> connections;
    QTcpServer server;
};

} // namespace velkora

#endif
