#include "httpConnection.h"

#include <QtCore/QList>

#include <unistd.h>

namespace velkora {

namespace {

const int badRequest = 400;
const int headTooLarge = 431;

RequestHead refused(int status)
{
    RequestHead head;
    head.state = RequestHead::Refused;
    head.status = status;
    return head;
}

bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

bool isHeaderLine(const QByteArray &line)
{
    const int colon = line.indexOf(':');
    return colon > 0 && isToken(line.left(colon));
}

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

RequestHead readRequestHead(const QByteArray &received)
{
    const int end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return received.size() > maxRequestHeadBytes ? refused(headTooLarge) : RequestHead();
    if (end + 4 > maxRequestHeadBytes)
        return refused(headTooLarge);
    const QList<QByteArray> lines = received.left(end).split('\n');
    if (lines.size() - 1 > maxRequestHeaderLines)
        return refused(headTooLarge);
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (i + 1 < lines.size() && !line.endsWith('\r'))
            return refused(badRequest);
        if (i > 0 && !isHeaderLine(line.endsWith('\r') ? line.chopped(1) : line))
            return refused(badRequest);
    }
    QByteArray requestLine = lines.first();
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/')
        || (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0"))
        return refused(badRequest);
    for (const char c : parts[1])
        if (c <= ' ' || c == 0x7f)
            return refused(badRequest);
    RequestHead head;
    int hosts = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const QByteArray name = line.left(line.indexOf(':')).toLower();
        const QByteArray value = line.mid(name.size() + 1).trimmed();
        if (name == "host") {
            // Two names for one request: a proxy and this server could each take a different one.
            if (++hosts > 1)
                return refused(badRequest);
            head.host = value;
        }
        // Nothing here reads a body: one that came would be taken for the next request.
        if ((name == "content-length" && value != "0") || name == "transfer-encoding")
            return refused(badRequest);
    }
    head.state = RequestHead::Complete;
    head.method = parts[0];
    const int query = parts[1].indexOf('?');
    head.path = query < 0 ? parts[1] : parts[1].left(query);
    head.query = query < 0 ? QByteArray() : parts[1].mid(query + 1);
    return head;
}

HttpConnection::HttpConnection(QTcpSocket *socket, int timeoutMs, std::function<HttpAnswer(const RequestHead &)> answer,
                               std::function<void(HttpConnection *)> ended, QObject *parent)
    : QObject(parent)
    , socket(socket)
    , timeoutMs(timeoutMs)
    , answer(std::move(answer))
    , ended(std::move(ended))
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, this, [this]() { finish(); });
}

void HttpConnection::start()
{
    if (started || over)
        return;
    started = true;
    // The whole head must come within the time, however slowly its bytes trickle in.
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this]() {
        socket->abort();
        finish();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this]() { readHead(); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this]() { sendMore(); });
    deadline.start(timeoutMs);
    // A connection that waited may hold its head already, or be gone: neither signal
    // comes again.
    QTimer::singleShot(0, this, [this]() {
        if (answered || over)
            return;
        if (socket->state() == QAbstractSocket::UnconnectedState)
            finish();
        else if (socket->bytesAvailable() > 0)
            readHead();
    });
}

void HttpConnection::refuse(const HttpAnswer &refusal)
{
    presetAnswer = refusal;
    refusing = true;
    start();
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
    HttpAnswer given = head.state == RequestHead::Refused ? refusal(head.status)
                       : refusing                         ? presetAnswer
                                                          : answer(head);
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
