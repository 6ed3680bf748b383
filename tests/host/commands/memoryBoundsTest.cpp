// Inputs built to exhaust memory: refused early with one line, at a small peak
// resident size, and where memory does run out, one line and the memory status.
// The sizes are the child's own (wait4), in the plain build only.

#include "exitStatuses.h"
#include "measuredRun.h"
#include "pluginModule.h"
#include "testFiles.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>

namespace {

// velkora-print itself, with the toolkit and the plug-in loaded, stays near 20 MiB.
const long boundedPeakKiB = 64 * 1024;

quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            entries[i] = value;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// A one-bit grey PNG that declares width x height and holds only its first rows,
// blank: a few kilobytes whatever it declares.
QByteArray declaringPng(quint32 width, quint32 height)
{
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x01\x00\x00\x00\x00", 5);
    const QByteArray rows(int((1 + (width + 7) / 8) * qMin<quint32>(height, 64)), '\0');
    // qCompress gives a zlib stream behind a four-byte length.
    const QByteArray image = qCompress(rows).mid(4);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", image)
           + pngChunk("IEND", {});
}

struct BoundCase
{
    const char *name;
    QStringList arguments; // %d stands for the test's folder
    QString message;
};

void PrintTo(const BoundCase &c, std::ostream *out)
{
    *out << c.name;
}

class RefusedEarly : public testing::TestWithParam<BoundCase>
{
protected:
    void SetUp() override
    {
        if (!memoryIsMeasurable())
            GTEST_SKIP() << "peak sizes mean nothing under the sanitizers";
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("bomb.png")), declaringPng(100000, 100000)));
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("tall.png")), declaringPng(1, 100000)));
    }
    QTemporaryDir dir;
};

TEST_P(RefusedEarly, SaysWhichLimitAtASmallPeak)
{
    QStringList arguments;
    for (QString argument : GetParam().arguments)
        arguments.append(argument.replace(QStringLiteral("%d"), dir.path()));

    const MeasuredRun run = runMeasured(arguments);

    EXPECT_EQ(run.exitCode, exitStatus::input) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains(QString(GetParam().message).replace(QStringLiteral("%d"), dir.path())))
        << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
    EXPECT_LT(run.peakKiB, boundedPeakKiB);
    EXPECT_EQ(
        QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedEarly,
    testing::Values(
        BoundCase{"TextWithoutALineBreak",
                  {"text", "/dev/zero", "--to", "%d/out/job.bin"},
                  "/dev/zero, line 1: longer than 1048576 bytes"},
        BoundCase{
            "PictureDeclaringTenGigapixels",
            {"image", "%d/bomb.png", "--to", "%d/out/job.bin"},
            "the picture %d/bomb.png is 100000 x 100000 pixels (10000.0 megapixels), over --max-pixels 100000000"},
        BoundCase{"NarrowPictureScaledUpToTheLine",
                  {"image", "%d/tall.png", "--fit", "--to", "%d/out/job.bin"},
                  "scaled to 576 dots wide is 576 x 57600000 pixels"}),
    [](const testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

// Text is read in pieces, so only a line can outgrow memory: one of 64 MiB, allowed by
// --max-line-bytes, is held whole, decoded and encoded, more than the address-space limit leaves.
TEST(ExhaustedMemory, IsOneLineAndTheMemoryStatus)
{
    if (!memoryIsMeasurable())
        GTEST_SKIP() << "the sanitizers do not run under an address-space limit";
    const QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("line.txt"));
    ASSERT_TRUE(writeFile(text, QByteArray(64 << 20, 'x') + '\n'));
    const QString job = dir.filePath(QStringLiteral("job.bin"));

    const MeasuredRun run = runMeasured({QStringLiteral("text"), text, QStringLiteral("--max-line-bytes"),
                                         QString::number(1 << 28), QStringLiteral("--max-length"),
                                         QStringLiteral("100000"), QStringLiteral("--to"), job},
                                        rlim_t(256) << 20);

    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, exitStatus::memory);
    EXPECT_EQ(run.standardError.toStdString(), "velkora-print: memory exhausted\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("line.txt")});
}

// 200 MB of text is read twice in pieces and sent a block of lines at a time, so it
// peaks where a one-line job does: from a file, through standard input, which waits in
// a temporary file meanwhile, and as a text item of print.
enum class TextFrom { File, StandardInput, PrintItem };

class LargeText : public testing::TestWithParam<TextFrom>
{
protected:
    static void SetUpTestSuite()
    {
        if (!memoryIsMeasurable())
            return;
        dir = std::make_unique<QTemporaryDir>();
        QFile text(dir->filePath(QStringLiteral("large.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        const QByteArray many = line.repeated(linesInAWrite);
        for (int i = 0; i < writes; ++i)
            ASSERT_EQ(text.write(many), many.size());
    }
    static void TearDownTestSuite() { dir.reset(); }

    // The job as the plug-in makes it for one line, once for every line.
    static QByteArray expectedHash()
    {
        PluginModule plugin;
        EXPECT_TRUE(plugin.isLoaded()) << plugin.error();
        QVector<QByteArray> sendList;
        plugin.printTextData(QStringList(QString::fromUtf8(line.chopped(1))), sendList);
        QByteArray job;
        for (const QByteArray &chunk : sendList)
            job += chunk;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (int i = 0; i < linesInAWrite * writes; ++i)
            hash.addData(job);
        return hash.result();
    }

    static const QByteArray line;
    static const int linesInAWrite = 10000;
    static const int writes;
    static std::unique_ptr<QTemporaryDir> dir;
};

const QByteArray LargeText::line =
    QByteArray("Receipt line 0123456789 \xE4\xB8\xAD\xE6\x96\x87 and ASCII, total 12.50\n");
const int LargeText::writes = int((200 << 20) / (LargeText::line.size() * LargeText::linesInAWrite));
std::unique_ptr<QTemporaryDir> LargeText::dir;

TEST_P(LargeText, PeaksWhereAShortJobDoes)
{
    if (!memoryIsMeasurable())
        GTEST_SKIP() << "peak sizes mean nothing under the sanitizers";
    const bool fromStandardInput = GetParam() == TextFrom::StandardInput;
    const QString text = dir->filePath(QStringLiteral("large.txt"));
    const QString job = dir->filePath(QStringLiteral("job.bin"));
    QStringList arguments{GetParam() == TextFrom::PrintItem ? QStringLiteral("print") : QStringLiteral("text"),
                          QStringLiteral("--max-length"), QStringLiteral("100000"), QStringLiteral("--to"), job};
    if (!fromStandardInput)
        arguments.append(text);

    const MeasuredRun run = runMeasured(arguments, 0, fromStandardInput ? text : QString());

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    EXPECT_LT(run.peakKiB, boundedPeakKiB);
    QFile written(job);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    ASSERT_TRUE(hash.addData(&written));
    EXPECT_EQ(hash.result().toHex(), expectedHash().toHex());
    written.remove();
}

INSTANTIATE_TEST_SUITE_P(Inputs, LargeText,
                         testing::Values(TextFrom::File, TextFrom::StandardInput, TextFrom::PrintItem),
                         [](const testing::TestParamInfo<TextFrom> &info) {
                             switch (info.param) {
                             case TextFrom::File:
                                 return std::string("File");
                             case TextFrom::StandardInput:
                                 return std::string("StandardInput");
                             case TextFrom::PrintItem:
                                 break;
                             }
                             return std::string("PrintItem");
                         });

// A job file of 48 MB, 80 m of raster rows, is checked in pieces and sent in blocks,
// so send peaks where a short job does and the copy is the job byte for byte.
TEST(LargeJobFile, IsSentAtTheSmallPeak)
{
    if (!memoryIsMeasurable())
        GTEST_SKIP() << "peak sizes mean nothing under the sanitizers";
    const QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    const QByteArray row = QByteArray("\x1B\x56\x00\x48", 4) + QByteArray(72, '\x5A');
    {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray rows = row.repeated(10000);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(file.write(rows), rows.size());
        ASSERT_EQ(file.write("end\r\n"), 5);
    }
    const QString copy = dir.filePath(QStringLiteral("copy.bin"));

    const MeasuredRun run = runMeasured({QStringLiteral("send"), job, QStringLiteral("--max-length"),
                                         QStringLiteral("100"), QStringLiteral("--to"), copy});

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    EXPECT_LT(run.peakKiB, boundedPeakKiB);
    QFile sent(copy);
    QFile original(job);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QCryptographicHash sentHash(QCryptographicHash::Sha1);
    QCryptographicHash originalHash(QCryptographicHash::Sha1);
    ASSERT_TRUE(sentHash.addData(&sent));
    ASSERT_TRUE(originalHash.addData(&original));
    EXPECT_EQ(sentHash.result().toHex(), originalHash.result().toHex());
}

} // namespace
