// The paper a job takes, as the real velkora-print tells it: text counts the plug-in's
// bytes, send the printer's reading of the same bytes, and both by the one rule. Each
// line leaves the last cell of its first two rows free (a two-cell character does not
// fit there), so it takes three rows, where counting its 96 cells would say two.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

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

// The length a refusal tells and the --max-length it asks for come from the count that
// refused the job, to the dot row: the advice prints it. A picture's paper is its rows
// and the 8 empty lines of 24 dots fed after it; a text line is 24 dots.
TEST(PaperOfAJob, TheRefusalsAdvicePrintsTheJob)
{
    const QTemporaryDir dir;
    const auto picture = [&](const char *name, int rows) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QImage image(576, rows, QImage::Format_Mono);
        image.fill(1);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    };
    // 12 m of rows, 12 m with the feed, 10 m and a line of text.
    const QString twelveMetresOfRows = picture("rows-12m.png", 96000);
    const QString twelveMetres = picture("exactly-12m.png", 96000 - 192);
    const QString text = dir.filePath(QStringLiteral("lines.txt"));
    ASSERT_TRUE(writeFile(text, QByteArray("a\n").repeated(3334)));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    const struct
    {
        QStringList arguments;
        const char *refusal;
        const char *advised;
    } cases[] = {
        {{QStringLiteral("image"), twelveMetresOfRows},
         "the job takes 12.02 m of paper, more than --max-length 10 allows; give --max-length 13 to print it",
         "13"},
        {{QStringLiteral("image"), twelveMetresOfRows, QStringLiteral("--max-length"), QStringLiteral("12")},
         "the job takes 12.02 m of paper, more than --max-length 12 allows; give --max-length 13 to print it",
         "13"},
        {{QStringLiteral("image"), twelveMetres, QStringLiteral("--max-length"), QStringLiteral("11.999")},
         "the job takes 12.0 m of paper, more than --max-length 11.999 allows; give --max-length 12 to print it",
         "12"},
        {{QStringLiteral("text"), text},
         "the job takes 10.002 m of paper, more than --max-length 10 allows; give --max-length 11 to print it",
         "11"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const QStringList to = {QStringLiteral("--quiet"), QStringLiteral("--to"), job};
        const VelkoraPrintRun refused = runVelkoraPrint(c.arguments + to);
        EXPECT_EQ(refused.exitCode, exitStatus::input);
        EXPECT_EQ(refused.standardError.toStdString(), std::string("velkora-print: ") + c.refusal + "\n");
        const VelkoraPrintRun printed =
            runVelkoraPrint(c.arguments + QStringList{QStringLiteral("--max-length"), QString::fromUtf8(c.advised)}
                            + to);
        EXPECT_EQ(printed.exitCode, exitStatus::done) << printed.standardError.toStdString();
    }
}

} // namespace
