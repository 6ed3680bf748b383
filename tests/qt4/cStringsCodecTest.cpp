// Qt 4 converts 8-bit strings through the codec a host may install for them: the line
// chunk is that codec's encoding of its decoding of the GBK bytes, and the GBK bytes
// themselves when none is installed.

#include "pluginModule.h"
#include "qtLineSwitches.h"
#include "qtPrinters.h"

#include <gtest/gtest.h>

#include <QtCore/QTextCodec>

namespace {

class CStringsCodec : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(module.isLoaded()) << module.error(); }
    void TearDown() override { QTextCodec::setCodecForCStrings(nullptr); }

    QVector<QByteArray> text(const QStringList &lines)
    {
        QVector<QByteArray> sendList;
        EXPECT_EQ(module.printTextData(lines, sendList), 1);
        return sendList;
    }

    PluginModule module;
};

const char16_t *const lines[] = {u"OK", u"\u4E2D\u6587 ASCII", u"\u00E9t\u00E9", u"\u3000\uFF01"};

QStringList lineList()
{
    QStringList list;
    for (const char16_t *line : lines)
        list.append(qtlines::fromUtf16(line));
    return list;
}

TEST_F(CStringsCodec, NoneInstalledGivesTheGbkBytes)
{
    const QTextCodec *gbk = QTextCodec::codecForName("GBK");
    ASSERT_TRUE(gbk) << "the toolkit finds no GBK codec";
    const QVector<QByteArray> sendList = text(lineList());
    ASSERT_EQ(sendList.size(), 2 * lineList().size());
    for (int i = 0; i < lineList().size(); ++i) {
        EXPECT_EQ(sendList.at(2 * i), gbk->fromUnicode(lineList().at(i))) << "line " << i;
        EXPECT_EQ(sendList.at(2 * i + 1), QByteArray("\r\n"));
    }
    EXPECT_EQ(sendList.at(2), QByteArray("\xD6\xD0\xCE\xC4 ASCII"));
}

TEST_F(CStringsCodec, InstalledCodecDecodesAndEncodesTheGbkBytes)
{
    const QTextCodec *gbk = QTextCodec::codecForName("GBK");
    ASSERT_TRUE(gbk);
    const char *const names[] = {"UTF-8", "ISO-8859-5", "Big5"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        QTextCodec *codec = QTextCodec::codecForName(name);
        ASSERT_TRUE(codec);
        QTextCodec::setCodecForCStrings(codec);
        const QVector<QByteArray> sendList = text(lineList());
        ASSERT_EQ(sendList.size(), 2 * lineList().size());
        for (int i = 0; i < lineList().size(); ++i) {
            const QByteArray gbkBytes = gbk->fromUnicode(lineList().at(i));
            EXPECT_EQ(sendList.at(2 * i), codec->fromUnicode(codec->toUnicode(gbkBytes))) << "line " << i;
            EXPECT_EQ(sendList.at(2 * i + 1), QByteArray("\r\n"));
        }
        // Bytes this codec cannot decode come back changed: the round trip really ran.
        if (qstrcmp(name, "UTF-8") == 0) {
            EXPECT_NE(sendList.at(2), gbk->fromUnicode(lineList().at(1)));
        }
    }
}

} // namespace
