#ifndef VELKORA_HOST_SERVE_JOBPAGESERVER_H
#define VELKORA_HOST_SERVE_JOBPAGESERVER_H

// The page of received jobs, served over HTTP from the printer's own process: the jobs
// in the folder newest first with their drawings, and an event to the open pages each
// time a job is saved or drawn. Only GET and HEAD, and only the names it knows.

#include "httpConnection.h"
#include "jobNews.h"
#include "jobPageHtml.h"
#include "outcome.h"

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>

#include <functional>

namespace velkora {

struct JobPageOptions
{
    QString folder;
    // The time a client has to send its request, and to take each piece of a file.
    int timeoutMs = 30000;
    // Requests read or answered at once. Up to as many more wait for a place, a second
    // at most, then are told to come back (503 with Retry-After); further clients wait in
    // the system's queue.
    int maxRequests = 32;
    // Open event streams, one an open page; a further one is told to come back.
    int maxEventStreams = 8;
    // The jobs a page lists; older ones are on pages of their own.
    int mostJobs = 200;
    // Jobs whose notes (warnings, why not drawn) are kept, the newest; an older one
    // shows what its files tell.
    int mostNotes = 1000;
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
    HttpAnswer answer(const RequestHead &head);
    HttpAnswer listAnswer(const RequestHead &head);
    const QMap<int, QString> &savedJobs();
    HttpAnswer fileAnswer(const QString &name) const;
    HttpAnswer busy(int retryAfterSeconds);
    void ended(HttpConnection *connection);
    QList<HttpConnection *> open() const;
    // Started, not yet answered in full, and no event stream.
    int servedRequests() const;
    int openRequests() const;
    void startWaiting();

    const JobPageOptions options;
    const JobFolder folder;
    // The folder's saved jobs, listed at most once a second, since other servers may
    // save jobs there too; this server's own are put in as it tells of them.
    QMap<int, QString> saved;
    QElapsedTimer sinceListed;
    const std::function<void(const QString &)> log;
    JobNotes notes;
    // The open connections are its children; those past the cap wait here, oldest first.
    QObject connections;
    QList<HttpConnection *> waiting;
    QTcpServer server;
    // Busy answers go to the log at most once a minute, with their count.
    QElapsedTimer sinceBusyLogged;
    int busyAnswers = 0;
};

} // namespace velkora

#endif
