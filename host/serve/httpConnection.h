#ifndef VELKORA_HOST_SERVE_HTTPCONNECTION_H
#define VELKORA_HOST_SERVE_HTTPCONNECTION_H

// One connection to the job page: a request head read within a time limit, one answer
// (a text, a file sent piece by piece, or a stream of events), then the connection is
// closed. A client that sends its head too slowly, or stops taking a file, is cut off.
// The head is read as the request line and at most so many header lines in at most so
// many bytes; of the headers only Host is kept, the others are only checked for their
// form. A request with a body, or with two Host headers, is refused.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <functional>

namespace velkora {

const int maxRequestHeadBytes = 8192;
const int maxRequestHeaderLines = 64;

struct RequestHead
{
    enum State { Incomplete, Complete, Refused };
    State state = Incomplete;
    QByteArray method;
    // The path as sent, without its query.
    QByteArray path;
    // What follows the path's ?, as sent.
    QByteArray query;
    // The Host header's value, empty without one.
    QByteArray host;
    // The HTTP status a refused head is answered with.
    int status = 0;
};

// received is everything the client sent so far.
RequestHead readRequestHead(const QByteArray &received);

struct HttpAnswer
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // A file sent in place of body; the connection closes the descriptor.
    int file = -1;
    qint64 fileBytes = 0;
    // A name the browser saves the file under.
    QByteArray downloadName;
    // Kept open for sendEvent.
    bool eventStream = false;
    // Told with a 503: when to ask again.
    int retryAfterSeconds = 0;
};

class HttpConnection : public QObject
{
public:
    // answer is asked once a head is whole; ended is called once the connection is over,
    // and the connection may then be deleted.
    // Nothing is read until start.
    HttpConnection(QTcpSocket *socket, int timeoutMs, std::function<HttpAnswer(const RequestHead &)> answer,
                   std::function<void(HttpConnection *)> ended, QObject *parent);

    void start();
    // Reads the head and answers it with refusal, whatever it asks.
    void refuse(const HttpAnswer &refusal);
    bool isStarted() const { return started; }

    bool streamsEvents() const;
    bool isOver() const { return over; }
    void sendEvent(const QByteArray &data);

private:
    void readHead();
    void reply(const RequestHead &head);
    void sendMore();
    void finish();

    QTcpSocket *const socket;
    const int timeoutMs;
    const std::function<HttpAnswer(const RequestHead &)> answer;
    const std::function<void(HttpConnection *)> ended;
    QByteArray received;
    QTimer deadline;
    QFile file;
    qint64 fileLeft = 0;
    HttpAnswer presetAnswer;
    bool started = false;
    bool refusing = false;
    bool answered = false;
    bool streaming = false;
    bool over = false;
};

} // namespace velkora

#endif
