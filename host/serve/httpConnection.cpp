#include "httpConnection.h"

#include <unistd.h>

namespace velkora {

namespace {

const qint64 filePiece = 64 * 1024;
// A page that takes no events for this long is gone or stuck.
const qint64 mostEventsWaiting = 64 * 1024;

struct StatusText
{
    int status;
    const char *text;
};

const StatusText statusTexts[] = {
    {200, "OK"},
    {400, "Bad Request"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {431, "Request Header Fields Too Large"},
    {503, "Service Unavailable"},
};

QByteArray statusLine(int status)
{
    for (const StatusText &entry : statusTexts)
        if (entry.status == status)
            return QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status) + ' ' + entry.text + "\r\n";
    return QByteArrayLiteral("HTTP/1.1 500 Internal Server Error\r\n");
}

HttpAnswer refusal(int status, int retryAfterSeconds = 0)
{
    HttpAnswer answer;
    answer.retryAfterSeconds = retryAfterSeconds;
    answer.status = status;
    answer.contentType = "text/plain; charset=utf-8";
    answer.body = statusLine(status).mid(9).trimmed() + '\n';
    return answer;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, int timeoutMs, std::function<HttpAnswer(const RequestHead &)> answer,
                               std::function<void(HttpConnection *)> ended, QObject *parent)
    : QObject(parent)
    , socket(socket)
    , timeoutMs(timeoutMs)
    , answer(std::move(answer))
    , ended(std::move(ended))
{
    socket->setParent(this);
    // The whole head must come within the time, however slowly its bytes trickle in.
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this]() {
        this->socket->abort();
        finish();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this]() { readHead(); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this]() { sendMore(); });
    connect(socket, &QTcpSocket::disconnected, this, [this]() { finish(); });
    deadline.start(timeoutMs);
}

bool HttpConnection::streamsEvents() const
{
    return streaming && !over;
}

void HttpConnection::sendEvent(const QByteArray &data)
{
    if (!streamsEvents())
        return;
    if (socket->bytesToWrite() > mostEventsWaiting) {
        socket->abort();
        finish();
        return;
    }
    socket->write(QByteArrayLiteral("data: ") + data + "\n\n");
}

void HttpConnection::readHead()
{
    if (answered) {
        // Nothing after the head is wanted; it is dropped, not kept.
        socket->skip(socket->bytesAvailable());
        return;
    }
    received += socket->read(maxRequestHeadBytes + 1 - received.size());
    const RequestHead head = readRequestHead(received);
    if (head.state == RequestHead::Incomplete)
        return;
    answered = true;
    received.clear();
    reply(head);
}

void HttpConnection::reply(const RequestHead &head)
{
    const bool headOnly = head.state == RequestHead::Complete && head.method == "HEAD";
    HttpAnswer given = head.state == RequestHead::Refused ? refusal(head.status) : answer(head);
    if (given.status != 200 && given.body.isEmpty())
        given = refusal(given.status, given.retryAfterSeconds);
    QByteArray text = statusLine(given.status);
    if (given.status == 405)
        text += "Allow: GET, HEAD\r\n";
    if (given.retryAfterSeconds > 0)
        text += "Retry-After: " + QByteArray::number(given.retryAfterSeconds) + "\r\n";
    text += "Content-Type: " + given.contentType + "\r\n";
    text += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
            "Content-Security-Policy: default-src 'none'; script-src 'self'; connect-src 'self'; "
            "img-src 'self'; style-src 'self'\r\n";
    if (!given.downloadName.isEmpty())
        text += "Content-Disposition: attachment; filename=\"" + given.downloadName + "\"\r\n";
    if (given.eventStream && !headOnly) {
        deadline.stop();
        streaming = true;
        socket->write(text + "\r\nretry: 1000\n\n");
        return;
    }
    const qint64 length = given.file >= 0 ? given.fileBytes : given.body.size();
    text += "Content-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
    socket->write(text);
    if (given.file >= 0) {
        if (headOnly) {
            ::close(given.file);
        } else {
            file.open(given.file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
            fileLeft = given.fileBytes;
            // From here the time limit is on the client taking the file.
            deadline.start(timeoutMs);
            sendMore();
            return;
        }
    } else if (!headOnly) {
        socket->write(given.body);
    }
    socket->disconnectFromHost();
}

void HttpConnection::sendMore()
{
    if (!file.isOpen() || socket->bytesToWrite() >= filePiece)
        return;
    deadline.start(timeoutMs);
    if (fileLeft > 0) {
        const QByteArray piece = file.read(qMin(filePiece, fileLeft));
        if (!piece.isEmpty()) {
            fileLeft -= piece.size();
            socket->write(piece);
            return;
        }
    }
    // A file that shrank as it was sent ends short; the length told cannot be kept.
    const bool whole = fileLeft == 0;
    file.close();
    if (whole) {
        socket->disconnectFromHost();
        return;
    }
    socket->abort();
    finish();
}

void HttpConnection::finish()
{
    if (over)
        return;
    over = true;
    deadline.stop();
    file.close();
    ended(this);
}

} // namespace velkora
