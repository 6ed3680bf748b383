// A network printer on 127.0.0.1 that refuses the host's first two connection
// attempts and takes the third: the job arrives whole, once.

#include "pauseGate.h"
#include "recordingPrinter.h"
#include "velkoraPrintProcess.h"

#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

namespace {

// A port that nothing listens on: a connection attempt to it is refused.
quint16 closedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

TEST(RefusingPrinter, TakesTheThirdAttemptAndGetsTheJobOnce)
{
    const quint16 port = closedPort();
    ASSERT_NE(port, 0);
    RecordingPrinter printer;
    // Refused twice, the host pauses twice; the printer is up before the third attempt.
    bool listening = false;
    PauseGate gate([&](int pause) {
        if (pause == 2)
            listening = printer.listen(QHostAddress::LocalHost, port);
    });
    ASSERT_TRUE(gate.isOpen());

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("text"), QStringLiteral("--retries"),
                                                 QStringLiteral("2"), QStringLiteral("--to"),
                                                 QStringLiteral("tcp://127.0.0.1:%1").arg(port)},
                                                "Total 12.50\n\xE5\x90\x88\xE8\xAE\xA1\n");
    printer.readToTheEnd();

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    EXPECT_EQ(gate.pauses(), 2);
    EXPECT_TRUE(listening);
    EXPECT_EQ(printer.connections, 1);
    EXPECT_EQ(printer.received.toHex(' ').toStdString(),
              QByteArray("Total 12.50\r\n\xBA\xCF\xBC\xC6\r\n").toHex(' ').toStdString());
}

} // namespace
