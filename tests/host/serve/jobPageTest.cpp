// The job page's parts in the process: request heads, the names it hands out, the
// files it opens, and the escaping of what comes from outside.

#include "httpConnection.h"
#include "jobFolder.h"
#include "jobPageHtml.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace velkora;

namespace {

struct HeadCase
{
    const char *what;
    QByteArray received;
    RequestHead::State state;
    int status;
    QByteArray method;
    QByteArray path;
};

QByteArray manyHeaders(int count)
{
    QByteArray head = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < count; ++i)
        head += "X-" + QByteArray::number(i) + ": 1\r\n";
    return head + "\r\n";
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(JobPageRequest, HeadsAreReadOrRefusedByTheirForm)
{
    const RequestHead::State whole = RequestHead::Complete;
    const RequestHead::State refused = RequestHead::Refused;
    const RequestHead::State waiting = RequestHead::Incomplete;
    const HeadCase cases[] = {
        {"plain GET", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", whole, 0, "GET", "/"},
        {"HTTP/1.0 HEAD", "HEAD /list HTTP/1.0\r\n\r\n", whole, 0, "HEAD", "/list"},
        {"query dropped", "GET /jobs/000001.png?x=1 HTTP/1.1\r\n\r\n", whole, 0, "GET", "/jobs/000001.png"},
        {"escapes kept as sent", "GET /jobs/..%2F..%2Fetc HTTP/1.1\r\n\r\n", whole, 0, "GET", "/jobs/..%2F..%2Fetc"},
        {"other methods read, refused later", "DELETE / HTTP/1.1\r\n\r\n", whole, 0, "DELETE", "/"},
        {"head not ended yet", "GET / HTTP/1.1\r\nHost: x\r\n", waiting, 0, "", ""},
        {"nothing yet", "", waiting, 0, "", ""},
        {"absolute form", "GET http://x/ HTTP/1.1\r\n\r\n", refused, 400, "", ""},
        {"no version", "GET /\r\n\r\n", refused, 400, "", ""},
        {"HTTP/2", "GET / HTTP/2.0\r\n\r\n", refused, 400, "", ""},
        {"two spaces", "GET  / HTTP/1.1\r\n\r\n", refused, 400, "", ""},
        {"bare line feed", "GET / HTTP/1.1\nHost: x\r\n\r\n", refused, 400, "", ""},
        {"header without colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", refused, 400, "", ""},
        {"folded header", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", refused, 400, "", ""},
        {"control byte in path", "GET /a\x01 HTTP/1.1\r\n\r\n", refused, 400, "", ""},
        {"two Host headers", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nhost: example.com\r\n\r\n", refused, 400, "", ""},
        {"a body by its length", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", refused, 400, "", ""},
        {"a body in chunks", "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", refused, 400, "", ""},
        {"an empty body is none", "GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", whole, 0, "GET", "/"},
        {"last header allowed", manyHeaders(maxRequestHeaderLines), whole, 0, "GET", "/"},
        {"one header too many", manyHeaders(maxRequestHeaderLines + 1), refused, 431, "", ""},
        {"long header ended", "GET / HTTP/1.1\r\nX: " + QByteArray(maxRequestHeadBytes, 'a') + "\r\n\r\n", refused, 431,
         "", ""},
        {"long header unended", "GET / HTTP/1.1\r\nX: " + QByteArray(maxRequestHeadBytes, 'a'), refused, 431, "", ""},
    };
    for (const HeadCase &c : cases) {
        const RequestHead head = readRequestHead(c.received);
        EXPECT_EQ(head.state, c.state) << c.what;
        EXPECT_EQ(head.status, c.status) << c.what;
        EXPECT_EQ(head.method, c.method) << c.what;
        EXPECT_EQ(head.path, c.path) << c.what;
    }
    EXPECT_EQ(readRequestHead("GET / HTTP/1.1\r\nAccept: */*\r\nhOsT:  localhost:8080 \r\n\r\n").host,
              "localhost:8080");
}

TEST(JobPageFiles, OnlyTheFolderOwnNamesAreHandedOut)
{
    const struct
    {
        const char *name;
        bool served;
    } cases[] = {
        {"000001.bin", true},         {"000001.partial.bin", true},
        {"000001.png", true},         {"123456789.bin", true},
        {"000001.partial.png", true}, {"00001.bin", false},
        {"1234567890.bin", false},    {"000001.receiving", false},
        {"000001.bin.png", false},    {"../000001.bin", false},
        {"/etc/passwd", false},       {"000001.BIN", false},
        {"000001.bin/", false},       {"%2e%2e%2f000001.bin", false},
        {"000001.bin\n", false},      {"", false},
        {"000001.as-sent.png", true}, {"000001.partial.as-sent.png", true},
        {"000001.as-sent", false},    {"000001.as-sent.bin", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JobFolder::isServedName(QString::fromLatin1(c.name)), c.served) << c.name;
}

// Each name the folder gives is read back as what it names, and nothing else is.
TEST(JobFolderNames, NamesAreMadeAndReadByOneRule)
{
    const struct
    {
        int number;
        JobFolder::Kind kind;
        bool partial;
        const char *name;
    } cases[] = {
        {1, JobFolder::Receiving, false, "000001.receiving"},
        {1, JobFolder::Job, false, "000001.bin"},
        {12, JobFolder::Job, true, "000012.partial.bin"},
        {123456789, JobFolder::Drawing, false, "123456789.png"},
        {7, JobFolder::Drawing, true, "000007.partial.png"},
        {7, JobFolder::AsSentDrawing, false, "000007.as-sent.png"},
        {7, JobFolder::AsSentDrawing, true, "000007.partial.as-sent.png"},
        {7, JobFolder::NotDrawnRecord, false, "000007.not-drawn.txt"},
        {7, JobFolder::NotDrawnRecord, true, "000007.partial.not-drawn.txt"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(JobFolder::fileName(c.number, c.kind, c.partial), QString::fromLatin1(c.name));
        const JobFolder::Name name = JobFolder::parse(QString::fromLatin1(c.name));
        EXPECT_EQ(name.number, c.number) << c.name;
        EXPECT_EQ(name.kind, c.kind) << c.name;
        EXPECT_EQ(name.partial, c.partial) << c.name;
    }
    for (const char *other : {"000001.partial.receiving", "000001.receiving\n", "000001.txt", "000001.not-drawn",
                              "1.bin", "000001", ".000001.bin"})
        EXPECT_EQ(JobFolder::parse(QString::fromLatin1(other)).number, 0) << other;
}

TEST(JobPageFiles, LinksAndOtherKindsOfFileAreNotOpened)
{
    QTemporaryDir outside;
    QTemporaryDir folder;
    ASSERT_TRUE(outside.isValid() && folder.isValid());
    writeFile(outside.filePath(QStringLiteral("secret")), "not a job");
    writeFile(folder.filePath(QStringLiteral("000001.bin")), "job");
    ASSERT_EQ(::symlink(QFile::encodeName(outside.filePath(QStringLiteral("secret"))).constData(),
                        QFile::encodeName(folder.filePath(QStringLiteral("000002.bin"))).constData()),
              0);
    ASSERT_EQ(::symlink("000001.bin", QFile::encodeName(folder.filePath(QStringLiteral("000003.bin"))).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("000004.bin"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("000005.bin")));
    writeFile(folder.filePath(QStringLiteral("notes.bin")), "not named as a job");

    const JobFolder dir(folder.path());
    const int descriptor = dir.open(QStringLiteral("000001.bin"));
    EXPECT_GE(descriptor, 0);
    ::close(descriptor);
    for (const char *name : {"000002.bin", "000003.bin", "000004.bin", "000005.bin", "notes.bin", "000006.bin"})
        EXPECT_EQ(dir.open(QString::fromLatin1(name)), -1) << name;

    const QVector<ListedJob> jobs = newestJobs(dir, dir.savedJobs(), 10).jobs;
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].fileName, QStringLiteral("000001.bin"));
    EXPECT_EQ(jobs[0].bytes, 3);
    EXPECT_TRUE(jobs[0].drawingName.isEmpty());
}

TEST(JobPageFiles, NewestFirstAndOnlySoMany)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *name : {"000002.bin", "000010.partial.bin", "000003.bin", "000003.png", "000001.bin"})
        writeFile(folder.filePath(QString::fromLatin1(name)), "x");
    const JobFolder dir(folder.path());
    const JobListing newest = newestJobs(dir, dir.savedJobs(), 3);
    EXPECT_EQ(newest.all, 4);
    const QVector<ListedJob> &jobs = newest.jobs;
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs[0].fileName, QStringLiteral("000010.partial.bin"));
    EXPECT_EQ(jobs[1].fileName, QStringLiteral("000003.bin"));
    EXPECT_EQ(jobs[1].drawingName, QStringLiteral("000003.png"));
    EXPECT_EQ(jobs[2].fileName, QStringLiteral("000002.bin"));
    const QByteArray list = jobListHtml(newest, {});
    EXPECT_TRUE(list.contains("and 1 older in the folder: <a href=\"/?before=2\">older jobs</a>")) << list.constData();
    EXPECT_FALSE(list.contains("newest jobs"));

    // The page the link leads to: the older jobs, and the way back.
    const JobListing older = newestJobs(dir, dir.savedJobs(), 3, 2);
    ASSERT_EQ(older.jobs.size(), 1);
    EXPECT_EQ(older.jobs[0].fileName, QStringLiteral("000001.bin"));
    EXPECT_EQ(older.older, 0);
    const QByteArray olderList = jobListHtml(older, {});
    EXPECT_TRUE(olderList.contains("<a href=\"/\">newest jobs</a>")) << olderList.constData();
    EXPECT_FALSE(olderList.contains("older jobs</a>"));
}

TEST(JobPageHtml, TextFromOutsideIsEscaped)
{
    ListedJob job;
    job.name = QStringLiteral("000007");
    job.fileName = QStringLiteral("000007.bin");
    JobNote note;
    note.drawingDone = true;
    note.notDrawn = QStringLiteral("<img src=x onerror=alert(1)> & \"quoted\"");
    note.warnings = 7;
    note.firstWarnings = QStringList{QStringLiteral("at byte 3: <b>bold</b>"), QStringLiteral("at byte 9: a & b")};
    JobListing listing;
    listing.jobs = {job};
    const QByteArray list = jobListHtml(listing, {{7, note}});
    EXPECT_TRUE(list.contains("not drawn: &lt;img src=x onerror=alert(1)&gt; &amp; &quot;quoted&quot;"))
        << list.constData();
    EXPECT_FALSE(list.contains("<img src=x"));
    EXPECT_FALSE(list.contains("<b>"));

    const QByteArray page = jobPageHtml(QStringLiteral("/tmp/<script>a&b</script>"), list);
    EXPECT_TRUE(page.contains("/tmp/&lt;script&gt;a&amp;b&lt;/script&gt;"));
    EXPECT_FALSE(page.contains("<script>a"));
}

TEST(JobPageHtml, DrawingShownOnlyOnceDone)
{
    ListedJob job;
    job.name = QStringLiteral("000008");
    job.fileName = QStringLiteral("000008.bin");
    job.drawingName = QStringLiteral("000008.png");
    JobListing listing;
    listing.jobs = {job};
    JobNote being;
    EXPECT_FALSE(jobListHtml(listing, {{8, being}}).contains("<img"));
    JobNote drawn;
    drawn.drawingDone = true;
    drawn.warnings = 2;
    const QByteArray list = jobListHtml(listing, {{8, drawn}});
    EXPECT_TRUE(list.contains("<img src=\"/jobs/000008.png\""));
    EXPECT_TRUE(list.contains("2 warnings"));
    EXPECT_TRUE(list.contains("href=\"/jobs/000008.bin\" download"));
}

// A job with a picture has its drawing and its drawing as sent, which the page's switch
// picks between; the page says what each shows.
TEST(JobPageHtml, APictureJobHasBothDrawingsAndThePageASwitch)
{
    ListedJob job;
    job.name = QStringLiteral("000008");
    job.fileName = QStringLiteral("000008.bin");
    job.drawingName = QStringLiteral("000008.png");
    job.asSentDrawingName = QStringLiteral("000008.as-sent.png");
    JobListing listing;
    listing.jobs = {job};
    const QByteArray list = jobListHtml(listing, {});
    EXPECT_TRUE(list.contains("<img src=\"/jobs/000008.png\" data-upright=\"/jobs/000008.png\" "
                              "data-as-sent=\"/jobs/000008.as-sent.png\""))
        << list.toStdString();
    const QByteArray page = jobPageHtml(QStringLiteral("jobs"), list);
    EXPECT_TRUE(page.contains("<input type=\"checkbox\" id=\"as-sent\">"));
    EXPECT_TRUE(page.contains("prints it upside down"));
    EXPECT_TRUE(page.contains("turned back in its\nplace, as the host meant it"));
    EXPECT_TRUE(jobPageScript().contains("dataset.asSent"));
}

// The warnings themselves, the first few in words and the rest counted.
TEST(JobPageHtml, WarningsAreListedWithTheirCount)
{
    ListedJob job;
    job.name = QStringLiteral("000009");
    job.fileName = QStringLiteral("000009.bin");
    job.drawingName = QStringLiteral("000009.png");
    JobNote note;
    note.drawingDone = true;
    note.warnings = 7;
    for (int i = 0; i < 5; ++i)
        note.firstWarnings << QStringLiteral("at byte %1: unknown command <%1>").arg(i);
    JobListing listing;
    listing.jobs = {job};
    const QByteArray list = jobListHtml(listing, {{9, note}});
    EXPECT_TRUE(list.contains("7 warnings:")) << list.constData();
    EXPECT_TRUE(list.contains("<li>at byte 0: unknown command &lt;0&gt;</li>")) << list.constData();
    EXPECT_TRUE(list.contains("<li>at byte 4: unknown command &lt;4&gt;</li>"));
    EXPECT_TRUE(list.contains("and 2 more (velkora-print preview --text lists them all)"));
}

// A job drawn in an earlier run, or not drawn for a reason recorded beside it, shows
// what its files tell.
TEST(JobPageHtml, AJobWithoutANoteShowsItsRecordedReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.filePath(QStringLiteral("000001.bin")), "x");
    writeFile(folder.filePath(QStringLiteral("000001.not-drawn.txt")), "its drawing would be <tall>\n");
    writeFile(folder.filePath(QStringLiteral("000002.bin")), "x");
    const JobFolder dir(folder.path());
    const QByteArray list = jobListHtml(newestJobs(dir, dir.savedJobs(), 10), {});
    EXPECT_TRUE(list.contains("not drawn: its drawing would be &lt;tall&gt;")) << list.constData();
    EXPECT_TRUE(list.contains("not drawn yet")) << list.constData();
}
