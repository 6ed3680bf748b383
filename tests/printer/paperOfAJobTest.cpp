// The paper a job takes, as the real velkora-print tells it: text counts the plug-in's
// bytes, send the printer's reading of the same bytes, and both by the one rule. Each
// line leaves the last cell of its first two rows free (a two-cell character does not
// fit there), so it takes three rows, where counting its 96 cells would say two.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PaperOfAJob, TextAndSendMeasureItAsThePrinterWrapsIt)
{
    const QTemporaryDir dir;
    const QString zhong = QString(QChar(0x4E2D));
    const QString line = QStringLiteral("a") + zhong.repeated(46) + QStringLiteral("a") + zhong + QLatin1Char('\n');
    const QString text = dir.filePath(QStringLiteral("r.txt"));
    // 150 lines of three rows: 10,800 dots, 1.35 m (two rows would be 0.9 m).
    ASSERT_TRUE(writeFile(text, line.repeated(150).toUtf8()));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    const QString tooLong = QStringLiteral(
        "velkora-print: the job takes 1.4 m of paper, more than --max-length 1 allows; give --max-length 2 to print "
        "it\n");

    const VelkoraPrintRun refused = runVelkoraPrint({QStringLiteral("text"), text, QStringLiteral("--max-length"),
                                                     QStringLiteral("1"), QStringLiteral("--to"), job});
    EXPECT_EQ(refused.exitCode, exitStatus::input);
    EXPECT_EQ(refused.standardError, tooLong);

    const VelkoraPrintRun printed = runVelkoraPrint({QStringLiteral("text"), text, QStringLiteral("--max-length"),
                                                     QStringLiteral("2"), QStringLiteral("--quiet"),
                                                     QStringLiteral("--to"), job});
    ASSERT_EQ(printed.exitCode, exitStatus::done) << printed.standardError.toStdString();

    const VelkoraPrintRun sent = runVelkoraPrint({QStringLiteral("send"), job, QStringLiteral("--max-length"),
                                                  QStringLiteral("1"), QStringLiteral("--to"),
                                                  dir.filePath(QStringLiteral("again.bin"))});
    EXPECT_EQ(sent.exitCode, exitStatus::input);
    EXPECT_EQ(sent.standardError, tooLong);
}

} // namespace
