// A failure over a limit carries which limit it is, and each host names the setting
// its own way: velkora-print's option, the printer application's -o option, the CUPS
// filter's fixed limit. Real failures of the job rules, the line check and the picture
// path, in the process, on real files.

#include "testFiles.h"

#include "jobFileBlocks.h"
#include "jobLimits.h"
#include "paperLimit.h"
#include "pictureFile.h"
#include "lineLengthCheck.h"

#include "rereadableInput.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace velkora;

namespace {

struct LimitCase
{
    const char *name;
    std::function<Outcome<Done>(const QString &folder)> fail;
    const char *setting;
    // %o stands for the setting as each host names it.
    QString sentence;
};

std::ostream &operator<<(std::ostream &out, const LimitCase &limitCase)
{
    return out << limitCase.name;
}

Outcome<Done> withoutValue(const Outcome<QString> &outcome)
{
    if (outcome.failed())
        return outcome.failure();
    return done;
}

const LimitCase limitCases[] = {
    {"PaperOverMaxLength", [](const QString &) { return withoutValue(paperWithinLimit(100000, 10)); }, "max-length",
     QStringLiteral("the job takes 12.5 m of paper, more than %o 10 allows; give %o 13 to print it")},
    {"PaperSoFarOverMaxLength",
     [](const QString &) { return withoutValue(paperWithinLimit(100000, 10, JobPaper::soFar)); }, "max-length",
     QStringLiteral("the job takes at least 12.5 m of paper, more than %o 10 allows; give %o 13 or more to print it")},
    {"PaperOverTheLongestMaxLength",
     [](const QString &) { return withoutValue(paperWithinLimit(qint64(100001) * 8000, 10)); }, "max-length",
     QStringLiteral("the job takes 100001.0 m of paper, more than the 100000 m %o allows at most; print it in parts")},
    {"LineOverMaxLineBytes",
     [](const QString &) {
         LineLengthCheck check(QStringLiteral("notes.txt"), 4);
         return check.check("hello\n", 6);
     },
     "max-line-bytes", QStringLiteral("notes.txt, line 1: longer than 4 bytes; %o sets the limit")},
    {"JobFileOverMaxLength",
     [](const QString &folder) -> Outcome<Done> {
         const QString file = folder + QStringLiteral("/job.bin");
         if (!writeFile(file, QByteArray(700, 'x')))
             return Failure(ExitStatus::Output, QStringLiteral("job.bin not written"));
         RereadableInputs inputs({file});
         JobFileBlocks blocks(inputs.all(), 0.001, JobFileBlocks::AsItIs);
         for (;;) {
             const Outcome<ChunkRun> run = blocks.next();
             if (run.failed())
                 return run.failure().about(QStringLiteral("job.bin"));
             if (run.value().ends.isEmpty())
                 return done;
         }
     },
     "max-length",
     QStringLiteral("job.bin: %f: the job goes past 608 bytes here, more than a job within %o 0.001 can hold; give a "
                    "longer %o")},
    {"PictureOverMaxPixels",
     [](const QString &folder) -> Outcome<Done> {
         const QString file = folder + QStringLiteral("/wide.png");
         QImage picture(20, 10, QImage::Format_Grayscale8);
         picture.fill(255);
         if (!picture.save(file))
             return Failure(ExitStatus::Output, QStringLiteral("wide.png not written"));
         PictureOptions options;
         options.file = file;
         options.name = QStringLiteral("wide.png");
         options.maxPixels = 100;
         PictureFile opened(options);
         return opened.open();
     },
     "max-pixels", QStringLiteral("the picture wide.png is 20 x 10 pixels (200 in all), over %o 100")},
};

class LimitWording : public testing::TestWithParam<LimitCase>
{
};

TEST_P(LimitWording, EachHostNamesTheSettingItsOwnWay)
{
    const LimitCase &limitCase = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Outcome<Done> outcome = limitCase.fail(folder.path());
    ASSERT_TRUE(outcome.failed());
    const Failure &failure = outcome.failure();
    EXPECT_EQ(failure.status(), ExitStatus::Input);
    EXPECT_EQ(failure.setting(), QLatin1String(limitCase.setting));
    QString sentence = limitCase.sentence;
    sentence.replace(QStringLiteral("%f"), folder.path() + QStringLiteral("/job.bin"));
    const QString option = QLatin1String(limitCase.setting);
    EXPECT_EQ(failure.message(), QString(sentence).replace(QStringLiteral("%o"), QStringLiteral("--") + option));
    EXPECT_EQ(failure.message(QStringLiteral("-o ")),
              QString(sentence).replace(QStringLiteral("%o"), QStringLiteral("-o ") + option));
    EXPECT_EQ(failure.message(QStringLiteral("the filter's ")),
              QString(sentence).replace(QStringLiteral("%o"), QStringLiteral("the filter's ") + option));
}

INSTANTIATE_TEST_SUITE_P(JobLimits, LimitWording, testing::ValuesIn(limitCases),
                         [](const testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

TEST(LimitWording, AFailureOverNoLimitReadsTheSameInEveryHost)
{
    const Failure failure =
        Failure(ExitStatus::Input, QStringLiteral("cannot read --x: no such file")).about(QStringLiteral("job"));
    EXPECT_TRUE(failure.setting().isEmpty());
    EXPECT_EQ(failure.message(), QStringLiteral("job: cannot read --x: no such file"));
    EXPECT_EQ(failure.message(QStringLiteral("-o ")), failure.message());
}

TEST(JobLimitsTable, HoldsTheToolsRangesAndDefaults)
{
    const JobLimits limits;
    EXPECT_EQ(limits.maxPaperMetres, 10);
    EXPECT_EQ(limits.maxPixels, 100 * 1000 * 1000);
    EXPECT_EQ(limits.maxLineBytes, 1 << 20);
    EXPECT_EQ(longestMaxLength, 100000);
    EXPECT_EQ(mostMaxPixels, 2000 * 1000 * 1000);
    EXPECT_EQ(mostMaxLineBytes, 1 << 28);
    // A raster row command of 76 bytes is the least paper a byte takes: 8,000 rows a metre.
    EXPECT_EQ(mostJobBytes(1), 8000 * 76);
    EXPECT_EQ(mostJobBytes(100000), qint64(100000) * 8000 * 76);
}

} // namespace
