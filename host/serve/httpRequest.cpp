#include "httpRequest.h"

#include <QtCore/QList>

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

} // namespace velkora
