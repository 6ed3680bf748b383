// velkora-print serve draws its jobs off the thread that takes them: while a drawing is
// held up, the next job is still taken and saved.

#include "pauseGate.h"
#include "servingProcess.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

TEST(ServeWhileDrawing, SavesTheNextJobWhileOneIsDrawn)
{
    // The gate answers the server from an event loop, which these tests otherwise lack.
    int argc = 1;
    char name[] = "serve-while-drawing";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString jobs = folder.filePath(QStringLiteral("jobs"));
    std::unique_ptr<Server> server;
    quint16 port = 0;
    const auto send = [&](const QByteArray &text) { return sendText(port, text).exitCode; };
    // Each PNG the server starts to write waits in the gate until this returns.
    bool savedMeanwhile = false;
    PauseGate gate([&](int pause) {
        if (pause != 1)
            return;
        savedMeanwhile = send("second\n") == 0 && server->waitForSaved(2)
                         && server->ready(QStringLiteral("drawn")) == QStringLiteral("0");
    });
    ASSERT_TRUE(gate.isOpen());
    server = std::make_unique<Server>(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                  QStringLiteral("--dir"), jobs});
    port = server->port();
    ASSERT_NE(port, 0) << server->log.toStdString();

    ASSERT_EQ(send("first\n"), 0);
    QTimer hung;
    hung.start(hungMs);
    while (gate.pauses() < 2 && hung.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(server->waitForDrawn(2)) << server->log.toStdString();
    EXPECT_TRUE(savedMeanwhile) << server->log.toStdString();
    EXPECT_EQ(gate.pauses(), 2);
    EXPECT_EQ(readFile(QDir(jobs).filePath(QStringLiteral("000002.bin"))), QByteArray("second\r\n"));
    EXPECT_TRUE(server->log.contains(QStringLiteral("drawn as 000001.png"))) << server->log.toStdString();
}

// A burst while a drawing is held up fills the drawing queue; the jobs it had no room
// for are drawn once it empties, none left undrawn.
TEST(ServeWhileDrawing, JobsTheFullQueueHadNoRoomForAreDrawnLater)
{
    int argc = 1;
    char name[] = "serve-while-drawing";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString jobs = folder.filePath(QStringLiteral("jobs"));
    // The first drawing held, then one job more than the queue holds behind it.
    const int burst = 1001;
    std::unique_ptr<Server> server;
    quint16 port = 0;
    bool burstSaved = false;
    PauseGate gate([&](int pause) {
        if (pause != 1)
            return;
        for (int n = 0; n < burst; ++n) {
            if (deliver(port, "\x1b@burst\n") != RawClient::Closed)
                return;
            server->readLog();
        }
        burstSaved = server->waitForSaved(burst + 1)
                     && server->log.contains(QStringLiteral("drawn later: 1000 drawings wait already"));
    });
    ASSERT_TRUE(gate.isOpen());
    server = std::make_unique<Server>(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                  QStringLiteral("--dir"), jobs});
    port = server->port();
    ASSERT_NE(port, 0) << server->log.toStdString();

    ASSERT_EQ(deliver(port, "\x1b@first\n"), RawClient::Closed);
    // A thousand drawings, each a bound for a hang of its own, under a sanitizer too.
    QTimer hung;
    hung.start(10 * hungMs);
    while (gate.pauses() < burst + 1 && hung.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(burstSaved) << server->log.right(2000).toStdString();
    ASSERT_TRUE(server->waitForDrawn(burst + 1)) << server->log.right(2000).toStdString();
    EXPECT_EQ(QDir(jobs).entryList({QStringLiteral("*.png")}, QDir::Files).size(), burst + 1);
}
