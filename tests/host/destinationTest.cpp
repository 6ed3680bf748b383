// --to values that would have replaced an input, made a file in place of a printer,
// or sent a job to nowhere: each is refused before anything is written, with one line
// and its status, and the folder is left as it was. Network forms are loopback ones,
// and none of them is ever sent to.

#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

namespace {

enum Status { usage = 2, transport = 5 };

struct DestinationCase
{
    const char *name;
    QStringList arguments; // run in the test's folder
    Status status;
    QString message;
    QString standardInput = QString(); // a file of the folder, or none
};

void PrintTo(const DestinationCase &c, std::ostream *out)
{
    *out << c.name;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Destination : public testing::TestWithParam<DestinationCase>
{
protected:
    void SetUp() override
    {
        writeFile(QStringLiteral("r.txt"), "Total 12.50\n");
        writeFile(QStringLiteral("other.txt"), "Thank you\n");
        QImage logo(16, 16, QImage::Format_RGB32);
        logo.fill(Qt::darkGray);
        ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
        ASSERT_EQ(::link(QFile::encodeName(dir.filePath(QStringLiteral("r.txt"))).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("hard.txt"))).constData()),
                  0);
        ASSERT_TRUE(QFile::link(QStringLiteral("r.txt"), dir.filePath(QStringLiteral("soft.txt"))));
    }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
};

TEST_P(Destination, IsRefusedAndNothingIsWritten)
{
    const DestinationCase &c = GetParam();
    const QStringList before = entries();
    const QByteArray text = fileBytes(dir.filePath(QStringLiteral("r.txt")));
    const QByteArray logo = fileBytes(dir.filePath(QStringLiteral("logo.png")));

    VelkoraPrintProcess process(c.arguments);
    process.setWorkingDirectory(dir.path());
    if (!c.standardInput.isEmpty())
        process.setStandardInputFile(dir.filePath(c.standardInput));
    const VelkoraPrintRun run = process.run();

    EXPECT_EQ(run.exitCode, c.status) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.startsWith(QStringLiteral("velkora-print: ") + c.message)) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("r.txt"))), text);
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("logo.png"))), logo);
}

const QString to = QStringLiteral("--to");

INSTANTIATE_TEST_SUITE_P(
    Cases, Destination,
    testing::Values(
        DestinationCase{"InputByItsName", {"text", "r.txt", to, "r.txt"}, usage,
                        "the destination r.txt is the input r.txt: the job would replace it"},
        DestinationCase{"InputByAnotherPath", {"text", "r.txt", to, "./r.txt"}, usage, "the destination ./r.txt is the input r.txt"},
        DestinationCase{"InputByAHardLink", {"text", "r.txt", to, "hard.txt"}, usage, "the destination hard.txt is the input r.txt"},
        DestinationCase{"InputByASymbolicLink", {"text", "r.txt", to, "soft.txt"}, usage,
                        "the destination soft.txt is the input r.txt"},
        DestinationCase{"SecondOfTheInputs", {"text", "other.txt", "r.txt", to, "r.txt"}, usage,
                        "the destination r.txt is the input r.txt"},
        DestinationCase{"StandardInput", {"text", to, "r.txt"}, usage, "the destination r.txt is the input standard input",
                        "r.txt"},
        DestinationCase{"ThePicture", {"image", "logo.png", to, "./logo.png"}, usage,
                        "the destination ./logo.png is the input logo.png"},
        DestinationCase{"Ipv4Literal", {"text", "r.txt", to, "127.0.0.1"}, usage,
                        "bad destination 127.0.0.1: it names a network printer; write tcp://127.0.0.1 (or ./127.0.0.1 for a file)"},
        DestinationCase{"Ipv4LiteralAndPort", {"text", "r.txt", to, "127.0.0.1:9"}, usage,
                        "bad destination 127.0.0.1:9: it names a network printer; write tcp://127.0.0.1:9"},
        DestinationCase{"NameAndPort", {"text", "r.txt", to, "localhost:9"}, usage, "bad destination localhost:9: it names a network printer; write tcp://localhost:9"},
        DestinationCase{"TcpWithoutSlashes", {"text", "r.txt", to, "tcp:localhost"}, usage,
                        "bad destination tcp:localhost: it names a network printer; write tcp://localhost"},
        DestinationCase{"BracketedIpv6AndPort", {"image", "logo.png", to, "[::1]:9"}, usage,
                        "bad destination [::1]:9: it names a network printer; write tcp://[::1]:9"},
        DestinationCase{"BareIpv6", {"text", "r.txt", to, "::1"}, usage, "bad destination ::1: it names a network printer; write tcp://[::1]"},
        DestinationCase{"TcpWithBareIpv6", {"text", "r.txt", to, "tcp://::1"}, usage,
                        "bad destination tcp://::1: an IPv6 address goes in brackets: tcp://[::1], or tcp://[ADDRESS]:PORT"},
        DestinationCase{"TcpPortZero", {"text", "r.txt", to, "tcp://127.0.0.1:0"}, usage,
                        "bad destination tcp://127.0.0.1:0: the port must be from 1 to 65535"},
        DestinationCase{"SerialOnAFile", {"text", "r.txt", to, "serial:./other.txt"}, usage,
                        "serial:./other.txt: ./other.txt is a regular file, not a serial port"},
        DestinationCase{"SerialOnAFolder", {"text", "r.txt", to, "serial:../"}, usage, "serial:../: ../ is a folder, not a serial port"},
        DestinationCase{"SerialOnNull", {"text", "r.txt", to, "serial:/dev/null"}, usage,
                        "serial:/dev/null: /dev/null is a device of another kind, not a serial port"},
        DestinationCase{"DeviceNotThere", {"text", "r.txt", to, "/dev/velkora-test/lp0"}, transport,
                        "no such device /dev/velkora-test/lp0"},
        DestinationCase{"FolderNotThere", {"text", "r.txt", to, "jobs/job.bin"}, transport, "cannot write jobs/job.bin: there is no folder "}),
    [](const testing::TestParamInfo<DestinationCase> &info) { return std::string(info.param.name); });

// What looks like an address is a file once it is one, or once it is written as a path.
TEST(DestinationThatLooksLikeAnAddress, IsAFileWhereItIsOneOrIsAPath)
{
    QTemporaryDir dir;
    QFile earlier(dir.filePath(QStringLiteral("127.0.0.1:9")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier job");
    earlier.close();

    for (const QString &destination : {QStringLiteral("127.0.0.1:9"), QStringLiteral("./localhost:9")}) {
        VelkoraPrintProcess process({QStringLiteral("text"), to, destination});
        process.setWorkingDirectory(dir.path());
        const VelkoraPrintRun run = process.run("OK\n");

        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(fileBytes(dir.filePath(destination)), QByteArray("OK\r\n")) << destination.toStdString();
    }
}

} // namespace
