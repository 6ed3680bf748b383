// --to read in the process: which transport each form names and what it carries,
// and the sentence for each form that names none.

#include "caseName.h"
#include "destination.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <sys/stat.h>

namespace {

using velkora::Destination;

struct DestinationCase
{
    const char *destination;
    Destination::Kind kind;
    // The path, the serial port, the host or the print queue.
    QString where;
    int portOrBaud;
    QSerialPort::FlowControl flow;
};

void PrintTo(const DestinationCase &c, std::ostream *out)
{
    *out << '"' << c.destination << '"';
}

class ReadDestination : public testing::TestWithParam<DestinationCase>
{
};

TEST_P(ReadDestination, NamesItsTransport)
{
    const DestinationCase &c = GetParam();
    const velkora::Outcome<Destination> read = velkora::parseDestination(QString::fromUtf8(c.destination));
    ASSERT_FALSE(read.failed()) << read.failure().message().toStdString();
    const Destination &destination = read.value();
    EXPECT_EQ(destination.kind, c.kind);
    switch (c.kind) {
    case Destination::Tcp:
        EXPECT_EQ(destination.tcp.host.toStdString(), c.where.toStdString());
        EXPECT_EQ(destination.tcp.port, c.portOrBaud);
        break;
    case Destination::Serial:
        EXPECT_EQ(destination.serial.port.toStdString(), c.where.toStdString());
        EXPECT_EQ(destination.serial.baudRate, c.portOrBaud);
        EXPECT_EQ(destination.serial.flowControl, c.flow);
        break;
    case Destination::PrintQueue:
        EXPECT_EQ(destination.queue.toStdString(), c.where.toStdString());
        break;
    case Destination::File:
    case Destination::Device:
        EXPECT_EQ(destination.path.toStdString(), c.where.toStdString());
        break;
    }
}

const auto none = QSerialPort::NoFlowControl;

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadDestination,
    testing::Values(
        DestinationCase{"tcp://printer", Destination::Tcp, QStringLiteral("printer"), 9100, none},
        DestinationCase{"tcp://printer/", Destination::Tcp, QStringLiteral("printer"), 9100, none},
        DestinationCase{"tcp://192.0.2.10:9101", Destination::Tcp, QStringLiteral("192.0.2.10"), 9101, none},
        DestinationCase{"tcp://[::1]:9100", Destination::Tcp, QStringLiteral("::1"), 9100, none},
        DestinationCase{"serial:/dev/ttyUSB0", Destination::Serial, QStringLiteral("/dev/ttyUSB0"), 9600, none},
        DestinationCase{"serial:/dev/ttyS1?baud=115200&flow=rtscts", Destination::Serial, QStringLiteral("/dev/ttyS1"),
                        115200, QSerialPort::HardwareControl},
        DestinationCase{"serial:/dev/ttyS1?flow=xonxoff", Destination::Serial, QStringLiteral("/dev/ttyS1"), 9600,
                        QSerialPort::SoftwareControl},
        DestinationCase{"serial:/dev/ttyS1?flow=none&baud=19200", Destination::Serial, QStringLiteral("/dev/ttyS1"),
                        19200, none},
        DestinationCase{"printer:q", Destination::PrintQueue, QStringLiteral("q"), 0, none},
        DestinationCase{"printer:Receipts at the till", Destination::PrintQueue, QStringLiteral("Receipts at the till"),
                        0, none},
        DestinationCase{"-", Destination::Device, QStringLiteral("-"), 0, none},
        DestinationCase{"/dev/null", Destination::Device, QStringLiteral("/dev/null"), 0, none},
        DestinationCase{"job.bin", Destination::File, QStringLiteral("job.bin"), 0, none},
        DestinationCase{"/tmp", Destination::File, QStringLiteral("/tmp"), 0, none}),
    [](const testing::TestParamInfo<DestinationCase> &info) { return caseName(info.param.destination); });

struct BadCase
{
    const char *destination;
    const char *why;
};

void PrintTo(const BadCase &c, std::ostream *out)
{
    *out << '"' << c.destination << '"';
}

class BadDestination : public testing::TestWithParam<BadCase>
{
};

TEST_P(BadDestination, IsAUsageFailureThatSaysWhy)
{
    const BadCase &c = GetParam();
    const velkora::Outcome<Destination> read = velkora::parseDestination(QString::fromUtf8(c.destination));
    ASSERT_TRUE(read.failed());
    EXPECT_EQ(read.failure().status(), velkora::ExitStatus::Usage);
    EXPECT_EQ(read.failure().message().toStdString(), "bad destination " + std::string(c.destination) + ": " + c.why);
}

const char tcpForm[] = "write it as tcp://HOST or tcp://HOST:PORT";

INSTANTIATE_TEST_SUITE_P(
    Forms, BadDestination,
    testing::Values(BadCase{"", "empty"}, BadCase{"tcp://", tcpForm}, BadCase{"tcp://printer:port", tcpForm},
                    BadCase{"tcp://printer:99999", tcpForm}, BadCase{"tcp://printer/queue", tcpForm},
                    BadCase{"tcp://printer?raw=1", tcpForm}, BadCase{"tcp://user@printer", tcpForm},
                    BadCase{"serial:", "no serial port named"}, BadCase{"serial:?baud=9600", "no serial port named"},
                    BadCase{"serial:/dev/ttyS0?baud=0", "baud must be a positive number"},
                    BadCase{"serial:/dev/ttyS0?baud=fast", "baud must be a positive number"},
                    BadCase{"serial:/dev/ttyS0?flow=dtrdsr", "flow must be rtscts, xonxoff or none"},
                    BadCase{"serial:/dev/ttyS0?parity=odd", "unknown setting parity"},
                    BadCase{"printer:", "no print queue named; velkora-print --list-printers lists them"},
                    BadCase{"printer:q\tr", "a queue's name holds no control characters"}),
    [](const testing::TestParamInfo<BadCase> &info) { return caseName(info.param.destination); });

// An existing regular file is replaced whole; anything else that exists and is no
// folder is written in place.
TEST(ReadDestination, ExistingFileIsAFileAndAFifoADevice)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("earlier.bin"));
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    EXPECT_EQ(velkora::parseDestination(file).value().kind, Destination::File);

    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(velkora::parseDestination(fifo).value().kind, Destination::Device);
}

} // namespace
