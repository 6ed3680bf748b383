#include "paperRenderer.h"

#include <gtest/gtest.h>

using velkora::drawPaper;
using velkora::PaperItem;
using velkora::PaperItems;
using velkora::PaperLook;

namespace {

PaperItem dotLine(const QByteArray &dots)
{
    PaperItem item;
    item.kind = PaperItem::DotLine;
    item.dots = dots;
    return item;
}

PaperItem textLine(const QString &text)
{
    PaperItem item;
    item.kind = PaperItem::TextLine;
    item.text = text;
    return item;
}

PaperItem ofKind(PaperItem::Kind kind)
{
    PaperItem item;
    item.kind = kind;
    item.text = QStringLiteral("unknown escape");
    return item;
}

bool isDark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += isDark(image, x, y);
    return dark;
}

} // namespace

// Two rows of one picture: turned back by default, as sent with asSent.
TEST(PaperRenderer, DotsAreExactPixelsAtEveryScaleTurnedBackOrAsSent)
{
    QByteArray dots(72, '\0');
    dots[0] = '\xA0';  // dots 0 and 2
    dots[71] = '\x01'; // dot 575
    const PaperItems items{dotLine(dots), dotLine(QByteArray(72, '\0'))};
    for (int scale : {1, 3}) {
        for (bool asSent : {false, true}) {
            const bool turned = !asSent;
            PaperLook look;
            look.scale = scale;
            look.asSent = asSent;
            const QImage image = drawPaper(items, look).image;
            ASSERT_EQ(image.size(), QSize(576 * scale, 2 * scale));
            int dark = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const int dotX = turned ? 575 - x / scale : x / scale;
                    const int dotY = turned ? 1 - y / scale : y / scale;
                    const bool set = dotY == 0 && (dotX == 0 || dotX == 2 || dotX == 575);
                    ASSERT_EQ(isDark(image, x, y), set)
                        << "scale " << scale << " as sent " << asSent << " at " << x << "," << y;
                    dark += set;
                }
            }
            EXPECT_EQ(dark, 3 * scale * scale);
        }
    }
}

TEST(PaperRenderer, TextWrapsAtFortyEightCellsAndCjkTakesTwo)
{
    const QString han = QString::fromUtf8("\xE4\xB8\xAD");
    const struct
    {
        QString text;
        int height;
    } cases[] = {
        {QString(48, QLatin1Char('A')), 24},
        {QString(49, QLatin1Char('A')), 48},
        {han.repeated(24), 24},
        {han.repeated(25), 48},
        {QString(47, QLatin1Char('A')) + han, 48},
    };
    for (const auto &c : cases)
        EXPECT_EQ(drawPaper(PaperItems{textLine(c.text)}, PaperLook()).image.height(), c.height)
            << c.text.toStdString();
}

TEST(PaperRenderer, FeedsAndGapsTakeOneTextLine)
{
    const QImage image = drawPaper(PaperItems{ofKind(PaperItem::Feed), ofKind(PaperItem::Gap)}, PaperLook()).image;
    ASSERT_EQ(image.height(), 48);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 576, 24)), 0);
    EXPECT_GT(darkPixels(image, QRect(0, 24, 576, 24)), 0);
}

TEST(PaperRenderer, CharactersStayInTheirCells)
{
    const QImage image = drawPaper(PaperItems{textLine(QString::fromUtf8("\xE4\xB8\xAD"
                                                                         "A"))},
                                   PaperLook())
                             .image;
    EXPECT_GT(darkPixels(image, QRect(0, 0, 24, 24)), 20);
    EXPECT_GT(darkPixels(image, QRect(24, 0, 12, 24)), 10);
    EXPECT_EQ(darkPixels(image, QRect(40, 0, 536, 24)), 0);
}

TEST(PaperRenderer, PaperTooLongForOnePictureIsAnError)
{
    PaperLook look;
    look.scale = 16;
    const velkora::PaperPicture picture = drawPaper(PaperItems(700, ofKind(PaperItem::Feed)), look);
    EXPECT_TRUE(picture.image.isNull());
    EXPECT_NE(picture.error.indexOf(QStringLiteral("too long for one picture")), -1) << picture.error.toStdString();
}
