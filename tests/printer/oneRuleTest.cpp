// One table of lines, each set by the one rule (a character's cells by the bytes the
// toolkit's GBK codec writes for it, 48 cells to the row) wherever a host meets it:
// the text command's tab stops, the paper the plug-in's job takes, the preview's rows
// and where it draws each line's last character. The euro sign is one cell where the
// codec writes it as one byte (Debian's, on ICU) and two where it writes two.

#include "pluginModule.h"

#include "jobReader.h"
#include "paperRenderer.h"
#include "paperRows.h"
#include "printerLine.h"
#include "lineLayout.h"

#include <QtCore/QTextCodec>

#include <gtest/gtest.h>

namespace {

using namespace velkora;

struct Setting
{
    int rows;
    // The last character's row and first cell.
    int lastRow;
    int lastColumn;
    // The line the text command makes of it: empty where it is the input.
    QString made;
};

struct Line
{
    const char *name;
    QString input;
    // With a euro sign of one cell, and of two.
    Setting setting[2];
};

QString repeated(const QString &text, int times)
{
    return text.repeated(times);
}

const QString euro = QString(QChar(0x20AC));
const QString zhong = QString(QChar(0x4E2D));

QVector<Line> lines()
{
    const QString a = QStringLiteral("a");
    const QString space = QStringLiteral(" ");
    auto same = [](const char *name, const QString &input, const Setting &setting) {
        return Line{name, input, {setting, setting}};
    };
    return {
        same("Ascii", QStringLiteral("Total 12.50"), {1, 0, 10, {}}),
        same("AsciiFillsTheRow", repeated(a, 48), {1, 0, 47, {}}),
        same("AsciiPastTheRow", repeated(a, 49), {2, 1, 0, {}}),
        same("Chinese", repeated(zhong, 4), {1, 0, 6, {}}),
        same("ChineseFillsTheRow", repeated(zhong, 24), {1, 0, 46, {}}),
        same("ChineseThatDoesNotFitStartsTheRow", a + repeated(zhong, 24), {2, 1, 0, {}}),
        same("EveryRowLeavesACellFree", a + repeated(zhong, 46) + a + zhong, {3, 2, 0, {}}),
        {"Euro", euro + QStringLiteral("x"), {{1, 0, 1, {}}, {1, 0, 2, {}}}},
        {"EuroRow", repeated(euro, 48), {{1, 0, 47, {}}, {2, 1, 46, {}}}},
        same("Tab", QStringLiteral("a\tb"), {1, 0, 8, a + repeated(space, 7) + QStringLiteral("b")}),
        same("TabAfterChinese", zhong + QStringLiteral("\t") + zhong, {1, 0, 8, zhong + repeated(space, 6) + zhong}),
        {"TabAfterEuro",
         euro + QStringLiteral("\tx"),
         {{1, 0, 8, euro + repeated(space, 7) + QStringLiteral("x")},
          {1, 0, 8, euro + repeated(space, 6) + QStringLiteral("x")}}},
        same("TabAtTheRowsEnd", repeated(a, 47) + QStringLiteral("\tb"),
             {2, 1, 0, repeated(a, 47) + space + QStringLiteral("b")}),
        same("TabAfterAFullRow", repeated(a, 48) + QStringLiteral("\tb"),
             {2, 1, 8, repeated(a, 48) + repeated(space, 8) + QStringLiteral("b")}),
        same("LongMixedLine", repeated(a + zhong, 40), {3, 2, 22, {}}),
    };
}

bool inkIn(const QImage &paper, int left, int top, int right, int bottom)
{
    for (int y = qMax(top, 0); y < qMin(bottom, paper.height()); ++y) {
        const uchar *row = paper.constScanLine(y);
        for (int x = qMax(left, 0); x < qMin(right, paper.width()); ++x) {
            if (row[x] < 128)
                return true;
        }
    }
    return false;
}

class OneRule : public testing::TestWithParam<Line>
{
};

TEST_P(OneRule, TextCommandPaperAndPreviewSetTheLineAlike)
{
    const QTextCodec *gbk = QTextCodec::codecForName("GBK");
    ASSERT_NE(gbk, nullptr);
    const int euroCells = cellsOfGbkBytes(gbk->fromUnicode(euro).size());
    ASSERT_TRUE(euroCells == 1 || euroCells == 2) << gbk->fromUnicode(euro).toHex().constData();
    const Line &line = GetParam();
    const Setting &expected = line.setting[euroCells - 1];

    PrinterLine printerLine(TextReading(), *gbk, nullptr);
    const Outcome<QString> made = printerLine.made(line.input, QStringLiteral("r.txt"), 1);
    ASSERT_FALSE(made.failed()) << made.failure().message().toStdString();
    EXPECT_EQ(made.value(), expected.made.isEmpty() ? line.input : expected.made);

    PluginModule plugin;
    ASSERT_TRUE(plugin.isLoaded()) << plugin.error();
    QVector<QByteArray> sendList;
    ASSERT_EQ(plugin.printTextData(QStringList() << made.value(), sendList), 1);
    const qint64 dots = qint64(expected.rows) * cellHeight;
    EXPECT_EQ(paperDots(sendList), dots);

    QByteArray job;
    for (const QByteArray &chunk : sendList)
        job += chunk;
    const DecodedJob decoded = decodeJob(job);
    ASSERT_EQ(decoded.items.size(), 1);
    EXPECT_EQ(paperRowsOf(decoded.items.first(), 1), dots);

    const PaperPicture picture = drawPaper(decoded.items, PaperLook());
    ASSERT_TRUE(picture.error.isEmpty()) << picture.error.toStdString();
    ASSERT_EQ(picture.image.height(), dots);
    const int cells = line.input.endsWith(zhong) ? 2 : line.input.endsWith(euro) ? euroCells : 1;
    const int left = expected.lastColumn * cellWidth;
    const int right = left + cells * cellWidth;
    const int top = expected.lastRow * cellHeight;
    const int bottom = top + cellHeight;
    EXPECT_TRUE(inkIn(picture.image, left, top, right, bottom)) << "nothing drawn in the last character's cells";
    // A glyph may reach a pixel or two past its cells.
    EXPECT_FALSE(inkIn(picture.image, right + 2, top, picture.image.width(), bottom)) << "drawn past the last cell";
}

INSTANTIATE_TEST_SUITE_P(Lines, OneRule, testing::ValuesIn(lines()),
                         [](const testing::TestParamInfo<Line> &info) { return std::string(info.param.name); });

} // namespace
