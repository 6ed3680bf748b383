// velkora-print serve --web on a loopback socket, asked with raw requests: the page, the
// job files and nothing else, however the path is written; heads too long, too slow or
// too many connections cut off; events as jobs arrive.

#include "exitStatuses.h"
#include "servingProcess.h"
#include "withoutDisplay.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Everything the server answers before it closes the connection.
QByteArray rawAnswer(quint16 port, const QByteArray &request)
{
    QTcpSocket client;
    if (!connectAndSend(client, port, request))
        return QByteArray();
    QByteArray answer;
    while (client.state() == QAbstractSocket::ConnectedState && client.waitForReadyRead(hungMs))
        answer += client.readAll();
    return answer + client.readAll();
}

QByteArray bodyOf(const QByteArray &answer)
{
    const int end = answer.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : answer.mid(end + 4);
}

class JobPageServe : public ::testing::Test
{
protected:
    void start(const QStringList &more = {})
    {
        ASSERT_TRUE(folder.isValid() && outside.isValid());
        server = std::make_unique<Server>(QStringList{QStringLiteral("--dir"), folder.path(),
                                                      QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                      QStringLiteral("--web"), QStringLiteral("127.0.0.1:0")}
                                          + more);
        printerPort = server->port();
        port = server->webPort();
        ASSERT_NE(printerPort, 0) << server->log.toStdString();
        ASSERT_NE(port, 0) << server->log.toStdString();
    }

    void sendJob(const QByteArray &bytes, int drawn)
    {
        QTcpSocket client;
        ASSERT_TRUE(connectAndSend(client, printerPort, bytes));
        client.disconnectFromHost();
        ASSERT_TRUE(server->waitForDrawn(drawn)) << server->log.toStdString();
    }

    QTemporaryDir folder;
    QTemporaryDir outside;
    std::unique_ptr<Server> server;
    quint16 printerPort = 0;
    quint16 port = 0;
};

} // namespace

TEST_F(JobPageServe, PageListsJobsAndHandsOutTheirBytes)
{
    start();
    const QByteArray job = "\x1b@hello\n\n";
    sendJob(job, 1);

    const QByteArray page = rawAnswer(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK\r\n")) << page.constData();
    EXPECT_TRUE(page.contains("Content-Type: text/html; charset=utf-8\r\n"));
    EXPECT_TRUE(page.contains("<img src=\"/jobs/000001.png\"")) << page.constData();
    EXPECT_TRUE(page.contains(QStringLiteral("%1 bytes").arg(job.size()).toUtf8()));

    // The page's fixed parts, built in: its style comes from the server, not inline.
    EXPECT_TRUE(page.contains("<link rel=\"stylesheet\" href=\"/page.css\">")) << page.constData();
    EXPECT_TRUE(page.contains("style-src 'self'"));
    const QByteArray style = rawAnswer(port, "GET /page.css HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(style.contains("Content-Type: text/css; charset=utf-8\r\n")) << style.constData();
    EXPECT_TRUE(bodyOf(style).contains(".job {"));
    EXPECT_TRUE(bodyOf(rawAnswer(port, "GET /page.js HTTP/1.1\r\n\r\n")).contains("new EventSource('/events')"));

    const QByteArray download = rawAnswer(port, "GET /jobs/000001.bin HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(download.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(download.contains("Content-Disposition: attachment; filename=\"000001.bin\"\r\n"));
    EXPECT_EQ(bodyOf(download), job);

    const QByteArray drawing = rawAnswer(port, "GET /jobs/000001.png HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(drawing.contains("Content-Type: image/png\r\n"));
    EXPECT_TRUE(bodyOf(drawing).startsWith("\x89PNG\r\n"));

    const QByteArray head = rawAnswer(port, "HEAD /jobs/000001.bin HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(head.contains(QStringLiteral("Content-Length: %1\r\n").arg(job.size()).toUtf8()));
    EXPECT_TRUE(bodyOf(head).isEmpty());
}

TEST_F(JobPageServe, NothingOutsideTheJobFilesIsReached)
{
    QFile secret(outside.filePath(QStringLiteral("000009.bin")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    start();
    ASSERT_EQ(::symlink(QFile::encodeName(secret.fileName()).constData(),
                        QFile::encodeName(folder.filePath(QStringLiteral("000009.bin"))).constData()),
              0);
    const QByteArray outsideName = QFile::encodeName(secret.fileName());
    const struct
    {
        QByteArray request;
        QByteArray status;
    } cases[] = {
        {"GET /jobs/..%2F..%2F..%2Fetc%2Fpasswd HTTP/1.1\r\n\r\n", "404"},
        {"GET /jobs/%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n\r\n", "404"},
        {"GET /jobs/../../../../etc/passwd HTTP/1.1\r\n\r\n", "404"},
        {"GET /jobs/" + outsideName + " HTTP/1.1\r\n\r\n", "404"},
        {"GET /jobs/%2F" + outsideName.toPercentEncoding() + " HTTP/1.1\r\n\r\n", "404"},
        {"GET " + outsideName + " HTTP/1.1\r\n\r\n", "404"},
        {"GET /etc/passwd HTTP/1.1\r\n\r\n", "404"},
        {"GET /jobs/000009.bin HTTP/1.1\r\n\r\n", "404"},
        {"GET /jobs/000001.receiving HTTP/1.1\r\n\r\n", "404"},
        {"GET /jobs/ HTTP/1.1\r\n\r\n", "404"},
        {"GET /jobs/000001.bin%00 HTTP/1.1\r\n\r\n", "404"},
        {"GET http://127.0.0.1/etc/passwd HTTP/1.1\r\n\r\n", "400"},
        {"GET \\etc\\passwd HTTP/1.1\r\n\r\n", "400"},
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405"},
        {"PUT /jobs/000002.bin HTTP/1.1\r\n\r\n", "405"},
        {"GET / HTTP/1.1\r\nX: " + QByteArray(10000, 'a') + "\r\n\r\n", "431"},
        {"GET / HTTP/1.1\r\nHost: rebound.example:8080\r\n\r\n", "403"},
        {"GET /jobs/000001.bin HTTP/1.1\r\nHost: 127.0.0.1.example\r\n\r\n", "403"},
    };
    for (const auto &c : cases) {
        const QByteArray answer = rawAnswer(port, c.request);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + c.status + ' '))
            << c.request.left(80).constData() << " got " << answer.left(40).constData();
        EXPECT_FALSE(answer.contains("secret")) << c.request.left(80).constData();
        EXPECT_FALSE(answer.contains("root:")) << c.request.left(80).constData();
    }
    EXPECT_TRUE(rawAnswer(port, "POST / HTTP/1.1\r\n\r\n").contains("Allow: GET, HEAD\r\n"));
    for (const QByteArray host : {"localhost", "LOCALHOST:1", "127.0.0.1:8080", "127.1.2.3", "[::1]:8080"})
        EXPECT_TRUE(rawAnswer(port, "GET / HTTP/1.1\r\nHost: " + host + "\r\n\r\n").startsWith("HTTP/1.1 200 "))
            << host.constData();
    EXPECT_FALSE(rawAnswer(port, "GET / HTTP/1.1\r\n\r\n").contains("000009"));
}

TEST_F(JobPageServe, SlowAndEndlessHeadsAreCutOff)
{
    start({QStringLiteral("--idle-timeout"), QStringLiteral("0.5")});
    // A head that never ends, a byte now and then: the time counts from the connection.
    QTcpSocket slow;
    ASSERT_TRUE(connectAndSend(slow, port, "GET / HTTP/1.1\r\n"));
    bool closed = false;
    for (int i = 0; i < 600 && !closed; ++i) {
        slow.write("X: 1\r\n");
        slow.waitForBytesWritten(hungMs);
        closed = slow.waitForDisconnected(100) || slow.state() != QAbstractSocket::ConnectedState;
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(slow.readAll().isEmpty());

    // Endless header bytes are not kept: the head is refused once it is too long.
    QTcpSocket flood;
    ASSERT_TRUE(connectAndSend(flood, port, "GET / HTTP/1.1\r\nX: " + QByteArray(64 * 1024, 'a')));
    QByteArray answer;
    while (flood.state() == QAbstractSocket::ConnectedState && flood.waitForReadyRead(hungMs))
        answer += flood.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 431 ")) << answer.constData();
}

// Past the cap a request is told to come back, never reset unanswered; the log says so
// once a minute, not once a request.
TEST_F(JobPageServe, RequestsBeyondTheCapAreToldToComeBack)
{
    start();
    const int cap = 32;
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < cap; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        ASSERT_TRUE(connectAndSend(*slow.back(), port, "GET"));
    }
    for (int i = 0; i < 2; ++i) {
        const QByteArray beyond = rawAnswer(port, "GET / HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(beyond.startsWith("HTTP/1.1 503 ")) << beyond.constData();
        EXPECT_TRUE(beyond.contains("Retry-After: 1\r\n")) << beyond.constData();
    }
    for (const auto &socket : slow)
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);

    slow.clear();
    QByteArray answer;
    for (int i = 0; i < 100 && !answer.startsWith("HTTP/1.1 200 "); ++i)
        answer = rawAnswer(port, "GET /list HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 ")) << answer.constData();
    // Logged before the answer is sent.
    server->readLog();
    EXPECT_EQ(server->log.count(QStringLiteral("the job page is busy")), 1) << server->log.toStdString();
}

// Many page clients at once: each gets an answer, the page or "come back", none a reset.
TEST_F(JobPageServe, TwoHundredPageClientsAtOnceAreAllAnswered)
{
    start();
    const int clients = 200;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < clients; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    for (const auto &socket : sockets) {
        ASSERT_TRUE(socket->waitForConnected(hungMs));
        // Sent at once, as a browser sends it, not when this socket's turn to be read comes.
        socket->write("GET /list HTTP/1.1\r\n\r\n");
        ASSERT_TRUE(socket->waitForBytesWritten(hungMs));
    }
    int answered = 0;
    for (const auto &socket : sockets) {
        QByteArray answer;
        while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(hungMs))
            answer += socket->readAll();
        answer += socket->readAll();
        answered += answer.startsWith("HTTP/1.1 200 ") || answer.startsWith("HTTP/1.1 503 ") ? 1 : 0;
    }
    EXPECT_EQ(answered, clients);
}

// Open pages hold event streams of their own cap: one more page still loads, and its
// stream is told to come back.
TEST_F(JobPageServe, EventStreamsHaveACapOfTheirOwn)
{
    start();
    const int streamCap = 8;
    std::vector<std::unique_ptr<QTcpSocket>> streams;
    for (int i = 0; i < streamCap; ++i) {
        streams.push_back(std::make_unique<QTcpSocket>());
        ASSERT_TRUE(connectAndSend(*streams.back(), port, "GET /events HTTP/1.1\r\n\r\n"));
        QByteArray received;
        while (!received.contains("retry: ") && streams.back()->waitForReadyRead(hungMs))
            received += streams.back()->readAll();
        ASSERT_TRUE(received.startsWith("HTTP/1.1 200 ")) << i << received.constData();
    }
    const QByteArray refused = rawAnswer(port, "GET /events HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(refused.startsWith("HTTP/1.1 503 ")) << refused.constData();
    EXPECT_TRUE(refused.contains("Retry-After: 10\r\n")) << refused.constData();
    for (const QByteArray request :
         {"GET / HTTP/1.1\r\n\r\n", "GET /list HTTP/1.1\r\n\r\n", "GET /page.js HTTP/1.1\r\n\r\n"})
        EXPECT_TRUE(rawAnswer(port, request).startsWith("HTTP/1.1 200 ")) << request.constData();
}

// Older jobs on pages of their own, by the number they come before.
TEST_F(JobPageServe, OlderJobsArePagedByNumber)
{
    start();
    sendJob("\x1b@one\n", 1);
    sendJob("\x1b@two\n", 2);
    sendJob("\x1b@three\n", 3);
    const QByteArray older = rawAnswer(port, "GET /?before=3 HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(older.startsWith("HTTP/1.1 200 ")) << older.constData();
    EXPECT_TRUE(older.contains("id=\"job-000002\"") && older.contains("id=\"job-000001\"")) << older.constData();
    EXPECT_FALSE(older.contains("id=\"job-000003\"")) << older.constData();
    EXPECT_TRUE(older.contains("<a href=\"/\">newest jobs</a>"));
    for (const QByteArray query : {"before=x", "before=", "after=2", "before=1234567890"})
        EXPECT_TRUE(rawAnswer(port, "GET /list?" + query + " HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 400 "))
            << query.constData();
}

TEST_F(JobPageServe, OpenPagesHearOfEachJob)
{
    start();
    QTcpSocket events;
    ASSERT_TRUE(connectAndSend(events, port, "GET /events HTTP/1.1\r\n\r\n"));
    QByteArray received;
    while (!received.contains("retry: ") && events.waitForReadyRead(hungMs))
        received += events.readAll();
    EXPECT_TRUE(received.contains("Content-Type: text/event-stream\r\n")) << received.constData();
    sendJob("hello\n", 1);
    while (!received.contains("data: 000001\n\n") && events.waitForReadyRead(hungMs))
        received += events.readAll();
    // Once when it is saved, once when it is drawn.
    while (received.count("data: 000001\n\n") < 2 && events.waitForReadyRead(hungMs))
        received += events.readAll();
    EXPECT_EQ(received.count("data: 000001\n\n"), 2) << received.constData();
}

// A page address that cannot be read or used: one line and the status for it.
TEST_F(JobPageServe, RefusesABadOrTakenPageAddress)
{
    start();
    const VelkoraPrintRun bad = runWithoutDisplay({QStringLiteral("serve"), QStringLiteral("--dir"), outside.path(),
                                                   QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                   QStringLiteral("--web"), QStringLiteral("example.org:80")});
    EXPECT_EQ(bad.exitCode, exitStatus::usage) << bad.standardError.toStdString();
    EXPECT_TRUE(bad.standardError.startsWith(QStringLiteral("velkora-print: --web example.org:80: ")));
    EXPECT_EQ(bad.standardError.count(QLatin1Char('\n')), 1) << bad.standardError.toStdString();

    const VelkoraPrintRun taken = runWithoutDisplay({QStringLiteral("serve"), QStringLiteral("--dir"), outside.path(),
                                                     QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                     QStringLiteral("--web"),
                                                     QStringLiteral("127.0.0.1:%1").arg(port)});
    EXPECT_EQ(taken.exitCode, exitStatus::serving) << taken.standardError.toStdString();
    EXPECT_EQ(
        taken.standardError,
        QStringLiteral("velkora-print: cannot serve the job page on 127.0.0.1:%1: Address already in use\n").arg(port));
}
