#ifndef VELKORA_HOST_SERVE_HTTPREQUEST_H
#define VELKORA_HOST_SERVE_HTTPREQUEST_H

// The head of an HTTP/1.x request as the job page reads it: the request line and at
// most so many header lines in at most so many bytes; of the headers only Host is
// kept, the others are only checked for their form. A request with a body, or with two
// Host headers, is refused.

#include <QtCore/QByteArray>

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

} // namespace velkora

#endif
