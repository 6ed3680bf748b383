// --to values that would have replaced an input, made a file in place of a printer,
// or sent a job to nowhere: each is refused before anything is written, with one line
// and its status, and the folder is left as it was. Network forms are loopback ones,
// and none of them is ever sent to.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <unistd.h>

namespace {

// In plain C strings: the host's headers, which this binary also tests, forbid the
// implicit conversion to QString.
struct DestinationCase
{
    const char *name;
    std::vector<const char *> arguments; // run in the test's folder
    int status;
    const char *message;
    const char *standardInput = ""; // a file of the folder, or none
};

QStringList strings(const std::vector<const char *> &texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

void PrintTo(const DestinationCase &c, std::ostream *out)
{
    *out << c.name;
}

class RefusedDestination : public testing::TestWithParam<DestinationCase>
{
protected:
    void SetUp() override
    {
        write(QStringLiteral("r.txt"), "Total 12.50\n");
        write(QStringLiteral("other.txt"), "Thank you\n");
        QImage logo(16, 16, QImage::Format_RGB32);
        logo.fill(Qt::darkGray);
        ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
        ASSERT_EQ(::link(QFile::encodeName(dir.filePath(QStringLiteral("r.txt"))).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("hard.txt"))).constData()),
                  0);
        ASSERT_TRUE(QFile::link(QStringLiteral("r.txt"), dir.filePath(QStringLiteral("soft.txt"))));
    }
    void write(const QString &name, const QByteArray &bytes) { ASSERT_TRUE(writeFile(dir.filePath(name), bytes)); }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
};

TEST_P(RefusedDestination, IsRefusedAndNothingIsWritten)
{
    const DestinationCase &c = GetParam();
    const QStringList before = entries();
    const QByteArray text = readFile(dir.filePath(QStringLiteral("r.txt")));
    const QByteArray logo = readFile(dir.filePath(QStringLiteral("logo.png")));

    VelkoraPrintProcess process(strings(c.arguments));
    process.setWorkingDirectory(dir.path());
    if (*c.standardInput)
        process.setStandardInputFile(dir.filePath(QString::fromUtf8(c.standardInput)));
    const VelkoraPrintRun run = process.run();

    EXPECT_EQ(run.exitCode, c.status) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.startsWith(QStringLiteral("velkora-print: ") + QString::fromUtf8(c.message)))
        << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("r.txt"))), text);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("logo.png"))), logo);
}

const char to[] = "--to";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDestination,
    testing::Values(
        DestinationCase{"InputByItsName",
                        {"text", "r.txt", to, "r.txt"},
                        exitStatus::usage,
                        "the destination r.txt is the input r.txt: the job would replace it"},
        DestinationCase{"InputByAnotherPath",
                        {"text", "r.txt", to, "./r.txt"},
                        exitStatus::usage,
                        "the destination ./r.txt is the input r.txt"},
        DestinationCase{"InputByAHardLink",
                        {"text", "r.txt", to, "hard.txt"},
                        exitStatus::usage,
                        "the destination hard.txt is the input r.txt"},
        DestinationCase{"InputByASymbolicLink",
                        {"text", "r.txt", to, "soft.txt"},
                        exitStatus::usage,
                        "the destination soft.txt is the input r.txt"},
        DestinationCase{"SecondOfTheInputs",
                        {"text", "other.txt", "r.txt", to, "r.txt"},
                        exitStatus::usage,
                        "the destination r.txt is the input r.txt"},
        DestinationCase{"StandardInput",
                        {"text", to, "r.txt"},
                        exitStatus::usage,
                        "the destination r.txt is the input standard input",
                        "r.txt"},
        DestinationCase{"ThePicture",
                        {"image", "logo.png", to, "./logo.png"},
                        exitStatus::usage,
                        "the destination ./logo.png is the input logo.png"},
        DestinationCase{
            "Ipv4Literal",
            {"text", "r.txt", to, "127.0.0.1"},
            exitStatus::usage,
            "bad destination 127.0.0.1: it names a network printer; write tcp://127.0.0.1 (or ./127.0.0.1 for a file)"},
        DestinationCase{"Ipv4LiteralAndPort",
                        {"text", "r.txt", to, "127.0.0.1:9"},
                        exitStatus::usage,
                        "bad destination 127.0.0.1:9: it names a network printer; write tcp://127.0.0.1:9"},
        DestinationCase{"NameAndPort",
                        {"text", "r.txt", to, "localhost:9"},
                        exitStatus::usage,
                        "bad destination localhost:9: it names a network printer; write tcp://localhost:9"},
        DestinationCase{"TcpWithoutSlashes",
                        {"text", "r.txt", to, "tcp:localhost"},
                        exitStatus::usage,
                        "bad destination tcp:localhost: it names a network printer; write tcp://localhost"},
        DestinationCase{"BracketedIpv6AndPort",
                        {"image", "logo.png", to, "[::1]:9"},
                        exitStatus::usage,
                        "bad destination [::1]:9: it names a network printer; write tcp://[::1]:9"},
        DestinationCase{"BareIpv6",
                        {"text", "r.txt", to, "::1"},
                        exitStatus::usage,
                        "bad destination ::1: it names a network printer; write tcp://[::1]"},
        DestinationCase{
            "TcpWithBareIpv6",
            {"text", "r.txt", to, "tcp://::1"},
            exitStatus::usage,
            "bad destination tcp://::1: an IPv6 address goes in brackets: tcp://[::1], or tcp://[ADDRESS]:PORT"},
        DestinationCase{"TcpPortZero",
                        {"text", "r.txt", to, "tcp://127.0.0.1:0"},
                        exitStatus::usage,
                        "bad destination tcp://127.0.0.1:0: the port must be from 1 to 65535"},
        DestinationCase{"SerialOnAFile",
                        {"text", "r.txt", to, "serial:./other.txt"},
                        exitStatus::usage,
                        "serial:./other.txt: ./other.txt is a regular file, not a serial port"},
        DestinationCase{"SerialOnAFolder",
                        {"text", "r.txt", to, "serial:../"},
                        exitStatus::usage,
                        "serial:../: ../ is a folder, not a serial port"},
        DestinationCase{"SerialOnNull",
                        {"text", "r.txt", to, "serial:/dev/null"},
                        exitStatus::usage,
                        "serial:/dev/null: /dev/null is a device of another kind, not a serial port"},
        DestinationCase{"DeviceNotThere",
                        {"text", "r.txt", to, "/dev/velkora-test/lp0"},
                        exitStatus::delivery,
                        "no such device /dev/velkora-test/lp0"},
        DestinationCase{"FolderNotThere",
                        {"text", "r.txt", to, "jobs/job.bin"},
                        exitStatus::delivery,
                        "cannot write jobs/job.bin: there is no folder "}),
    [](const testing::TestParamInfo<DestinationCase> &info) { return std::string(info.param.name); });

// What looks like an address is a file once it is one, or once it is written as a path.
TEST(DestinationThatLooksLikeAnAddress, IsAFileWhereItIsOneOrIsAPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("127.0.0.1:9")), "an earlier job"));

    for (const QString &destination : {QStringLiteral("127.0.0.1:9"), QStringLiteral("./localhost:9")}) {
        VelkoraPrintProcess process({QStringLiteral("text"), QString::fromLatin1(to), destination});
        process.setWorkingDirectory(dir.path());
        const VelkoraPrintRun run = process.run("OK\n");

        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(readFile(dir.filePath(destination)), QByteArray("OK\r\n")) << destination.toStdString();
    }
}

} // namespace
