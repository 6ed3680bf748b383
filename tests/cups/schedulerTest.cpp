// The driver installed in a real CUPS scheduler: a queue made with lpadmin from the
// PPD, whose device is socket:// to velkora-print serve on 127.0.0.1; a PNG and a PDF
// printed with lp, as from any application, arrive as raster rows with the ink where
// the picture has it.

#include "filterProcess.h"
#include "jobShape.h"
#include "leftBarPictures.h"
#include "scheduler.h"
#include "servedPrinter.h"
#include "serverBin.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <unistd.h>

namespace {

const QString queue = QStringLiteral("velkora9");

class CupsScheduler : public testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "cupsd runs its filters as user lp only when started by root";
        if (!QFileInfo(QStringLiteral(VELKORA_CUPSD_PATH)).isExecutable())
            GTEST_SKIP() << "no cupsd (Debian's cups)";
        timer.start();
        ASSERT_TRUE(openToAll(folder.path()));
        QDir(folder.path()).mkpath(QStringLiteral("jobs"));
        const quint16 printerPort = printer.start();
        ASSERT_NE(printerPort, 0) << printer.log().toStdString();
        const QString started = scheduler.start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        const ProgramRun added = scheduler.command(QStringLiteral("lpadmin"),
                                                   {QStringLiteral("-p"), queue, QStringLiteral("-E"),
                                                    QStringLiteral("-v"),
                                                    QStringLiteral("socket://127.0.0.1:%1").arg(printerPort),
                                                    QStringLiteral("-P"), QStringLiteral(VELKORA_CUPS_PPD_PATH)});
        ASSERT_EQ(added.exitCode, 0) << added.standardError.toStdString();
    }

    void TearDown() override
    {
        if (timer.isValid())
            std::cout << "end to end through cupsd: " << timer.elapsed() << " ms" << std::endl;
    }

    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // lp as a user prints; the job id from its answer.
    QString print(const QString &file)
    {
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        const ProgramRun run = scheduler.command(QStringLiteral("lp"), {QStringLiteral("-d"), queue, file});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        return QRegularExpression(QStringLiteral("request id is (\\S+)"))
            .match(QString::fromLocal8Bit(run.standardOutput))
            .captured(1);
    }

    void printsWithInkRightOfTheMiddle(const std::function<bool(const QString &)> &write, const QString &name)
    {
        const QString file = path(name);
        ASSERT_TRUE(write(file));
        const QString job = print(file);
        ASSERT_FALSE(job.isEmpty());
        ASSERT_TRUE(scheduler.waitForIdleQueue(queue)) << scheduler.errorLog().toStdString();
        const int number = job.section(QLatin1Char('-'), -1).toInt();
        EXPECT_TRUE(scheduler.errorLog().contains(QStringLiteral("[Job %1] Job completed.").arg(number)))
            << scheduler.errorLog().toStdString();
        ASSERT_TRUE(printer.waitForJobs(1)) << printer.log().toStdString();

        QFile received(path(QStringLiteral("jobs/000001.bin")));
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        EXPECT_TRUE(isLeftBarJob(received.readAll()));
    }

    QElapsedTimer timer;
    QTemporaryDir folder;
    ServedPrinter printer{path(QStringLiteral("jobs"))};
    Scheduler scheduler{path(QStringLiteral("cups"))};
};

} // namespace

TEST_F(CupsScheduler, PrintsAPngFromLp)
{
    printsWithInkRightOfTheMiddle(writeLeftBarPng, QStringLiteral("bar.png"));
}

TEST_F(CupsScheduler, PrintsAOnePagePdfFromLp)
{
    printsWithInkRightOfTheMiddle(writeLeftBarPdf, QStringLiteral("bar.pdf"));
}

// A text is the printer's own text, as velkora-print text makes it of the file: from lp,
// in UTF-8; from an IPP client that names the text's charset in its document-format
// (Print-Job, which the scheduler passes on as CHARSET), in that charset. lp's
// Create-Job and Send-Document carry none.
TEST_F(CupsScheduler, PrintsTextAsVelkoraPrintTextMakesIt)
{
    const QString ippRequest = path(QStringLiteral("print-latin1.test"));
    {
        QFile request(ippRequest);
        ASSERT_TRUE(request.open(QIODevice::WriteOnly));
        request.write("{ OPERATION Print-Job\n"
                      "  GROUP operation-attributes-tag\n"
                      "  ATTR charset attributes-charset utf-8\n"
                      "  ATTR language attributes-natural-language en\n"
                      "  ATTR uri printer-uri $uri\n"
                      "  ATTR name requesting-user-name $user\n"
                      "  ATTR mimeMediaType document-format \"text/plain;charset=iso-8859-1\"\n"
                      "  FILE $filename\n"
                      "  STATUS successful-ok }\n");
    }
    const struct
    {
        const char *name;
        QByteArray text;
        const char *encoding;
    } texts[] = {
        {"receipt.txt", "\xE5\x90\x88\xE8\xAE\xA1 12.00\n\nThank you\n", "UTF-8"},
        {"latin1.txt", "Caf\xE9 12.00\n", "ISO-8859-1"},
    };
    int jobs = 0;
    for (const auto &text : texts) {
        SCOPED_TRACE(text.name);
        const QString file = path(QString::fromLatin1(text.name));
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(text.text) == text.text.size());
        written.close();
        const QString made = path(QStringLiteral("made.bin"));
        const ProgramRun madeRun = runProgram(QStringLiteral(VELKORA_PRINT_PATH),
                                              {QStringLiteral("text"), file, QStringLiteral("--encoding"),
                                               QString::fromLatin1(text.encoding), QStringLiteral("--to"), made});
        ASSERT_EQ(madeRun.exitCode, 0) << madeRun.standardError.toStdString();
        QFile expected(made);
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));

        if (jobs == 0) {
            ASSERT_FALSE(print(file).isEmpty());
        } else {
            const ProgramRun sent =
                scheduler.command(QStringLiteral("ipptool"),
                                  {QStringLiteral("-f"), file,
                                   QStringLiteral("ipp://%1/printers/%2").arg(scheduler.address(), queue), ippRequest});
            ASSERT_EQ(sent.exitCode, 0) << sent.standardOutput.toStdString() << sent.standardError.toStdString();
        }
        ASSERT_TRUE(scheduler.waitForIdleQueue(queue)) << scheduler.errorLog().toStdString();
        ASSERT_TRUE(printer.waitForJobs(++jobs)) << printer.log().toStdString();
        QFile received(path(QStringLiteral("jobs/%1.bin").arg(jobs, 6, 10, QLatin1Char('0'))));
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        EXPECT_EQ(received.readAll().toHex(' ').toStdString(), expected.readAll().toHex(' ').toStdString())
            << scheduler.errorLog().toStdString();
    }
}
