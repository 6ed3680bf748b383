// Standard input and named pipes can be read only once: they wait in a temporary file
// (in TMPDIR), to be read again where an invalid sequence lies. A job the plug-in makes
// for a printer waits in one too, made whole before anything is sent: a TMPDIR too small
// for it, or none, is the output status with nothing sent. The files have no name from
// the moment they are made, so they are gone however the run ends.

#include "exitStatuses.h"
#include "recordingPrinter.h"
#include "resourceLimitedProcess.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

class SpooledInput : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder());
    }
    QString temporaryFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    QStringList leftInTheTemporaryFolder() const
    {
        return QDir(temporaryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Whether the process holds a file of the temporary folder that has no name there.
    bool holdsAnUnnamedSpool(qint64 pid) const
    {
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo &descriptor : descriptors.entryInfoList(QDir::Files | QDir::System)) {
            const QString target = descriptor.symLinkTarget();
            if (target.startsWith(temporaryFolder()) && target.endsWith(QLatin1String(" (deleted)")))
                return true;
        }
        return false;
    }

    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(SpooledInput, IsGoneAfterAJobAndAfterAFailedOne)
{
    const QStringList manyLines{QStringLiteral("text"), QStringLiteral("--max-length"), QStringLiteral("1000")};
    const VelkoraPrintRun printed = runVelkoraPrint(manyLines, QByteArray("one\ntwo\n").repeated(50000), environment);
    EXPECT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();
    EXPECT_EQ(printed.standardOutput, QByteArray("one\r\ntwo\r\n").repeated(50000));
    EXPECT_EQ(leftInTheTemporaryFolder(), QStringList());

    const VelkoraPrintRun refused = runVelkoraPrint(manyLines, QByteArray("fine\n").repeated(50000) + "\xFF\n",
                                                    environment);
    EXPECT_EQ(refused.exitCode, exitStatus::input);
    EXPECT_EQ(refused.standardError.toStdString(),
              "velkora-print: standard input, line 50001, offset 250000: not valid UTF-8 text (it reads as "
              "windows-1252: try --encoding windows-1252)\n");
    EXPECT_EQ(refused.standardOutput, QByteArray());
    EXPECT_EQ(leftInTheTemporaryFolder(), QStringList());
}

TEST_F(SpooledInput, IsGoneWhenAStopSignalEndsTheReading)
{
    std::unique_ptr<QProcess> process = startVelkoraPrint({QStringLiteral("text")}, environment);
    ASSERT_TRUE(process->waitForStarted());
    // More than one piece of the reading, and standard input left open.
    process->write(QByteArray("a line of text\n").repeated(10000));
    ASSERT_TRUE(process->waitForBytesWritten());
    // Only a guard against a run that never spools, so the test ends.
    for (int tries = 0; tries < 2000 && !holdsAnUnnamedSpool(process->processId()); ++tries)
        QThread::msleep(5);
    ASSERT_TRUE(holdsAnUnnamedSpool(process->processId()));
    EXPECT_EQ(leftInTheTemporaryFolder(), QStringList());

    ::kill(pid_t(process->processId()), SIGTERM);
    ASSERT_TRUE(process->waitForFinished());

    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), exitStatus::stopped);
    EXPECT_EQ(process->readAllStandardError().toStdString(), "velkora-print: stopped by SIGTERM; nothing sent\n");
    EXPECT_EQ(process->readAllStandardOutput(), QByteArray());
    EXPECT_EQ(leftInTheTemporaryFolder(), QStringList());
}

TEST_F(SpooledInput, WithoutATemporaryFolderIsOneLineAndTheOutputStatus)
{
    environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("missing")));

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("text")}, QByteArray("OK\n"), environment);

    EXPECT_EQ(run.exitCode, exitStatus::output);
    EXPECT_EQ(
        run.standardError.toStdString(),
        QStringLiteral("velkora-print: standard input: cannot make a temporary file in %1: No such file or directory\n")
            .arg(dir.filePath(QStringLiteral("missing")))
            .toStdString());
    EXPECT_EQ(run.standardOutput, QByteArray());
}

TEST_F(SpooledInput, TakesANamedPipeToo)
{
    const QString pipe = dir.filePath(QStringLiteral("lines"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess writer;
    writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf 'one\\ntwo\\n' > \"$0\""), pipe});
    ASSERT_TRUE(writer.waitForStarted());

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("text"), pipe}, QByteArray(), environment);

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardOutput, QByteArray("one\r\ntwo\r\n"));
    writer.waitForFinished();
    EXPECT_EQ(writer.exitCode(), 0);
    EXPECT_EQ(leftInTheTemporaryFolder(), QStringList());
}

// 2 MB of job under a file-size limit of 1 MiB, as after `ulimit -f 1024`.
TEST_F(SpooledInput, AJobTooLargeForTheTemporaryFolderSendsNothing)
{
    RecordingPrinter printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    const QString text = dir.filePath(QStringLiteral("long.txt"));
    ASSERT_TRUE(writeFile(text, (QByteArray(1000, 'x') + '\n').repeated(2000)));

    const VelkoraPrintRun run = ResourceLimitedProcess({QStringLiteral("text"), text, QStringLiteral("--max-length"),
                                                        QStringLiteral("1000"), QStringLiteral("--to"),
                                                        printer.address()},
                                                       RLIMIT_FSIZE, 1 << 20, environment)
                                    .run();

    EXPECT_EQ(run.exitCode, exitStatus::output) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.toStdString(),
              QStringLiteral("velkora-print: cannot write a temporary file in %1: File too large\n")
                  .arg(temporaryFolder())
                  .toStdString());
    EXPECT_EQ(printer.connections, 0);
    EXPECT_EQ(leftInTheTemporaryFolder(), QStringList());
}

TEST_F(SpooledInput, AJobWithoutATemporaryFolderSendsNothing)
{
    RecordingPrinter printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    const QString text = dir.filePath(QStringLiteral("ok.txt"));
    ASSERT_TRUE(writeFile(text, "OK\n"));
    environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("missing")));

    for (const char *command : {"text", "print"}) {
        const VelkoraPrintRun run = runVelkoraPrint({QString::fromLatin1(command), text, QStringLiteral("--to"),
                                                     printer.address()},
                                                    QByteArray(), environment);

        EXPECT_EQ(run.exitCode, exitStatus::output) << command;
        EXPECT_EQ(run.standardError.toStdString(),
                  QStringLiteral("velkora-print: cannot make a temporary file in %1: No such file or directory\n")
                      .arg(dir.filePath(QStringLiteral("missing")))
                      .toStdString());
        EXPECT_EQ(printer.connections, 0) << command;
    }
}

} // namespace
