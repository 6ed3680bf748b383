// The plug-in's entries through the built module, loaded by name as a host loads it.

#include "jobCaseData.h"
#include "pluginModule.h"
#include "qtPrinters.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>
#include <vector>

namespace {

// Each test has its own module object, and SetUp stops the test with the loader's message if the
// module did not load.
class Entries : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(module.isLoaded()) << module.error(); }

    // The list comes in by value and is returned as the entry left it, so a test can start from a
    // filled list and still compare with the original.
    QVector<QByteArray> text(const QStringList &lines, QVector<QByteArray> sendList = {})
    {
        EXPECT_EQ(module.printTextData(lines, sendList), 1);
        return sendList;
    }
    QVector<QByteArray> image(QImage picture, int rows, int width, QVector<QByteArray> sendList = {})
    {
        EXPECT_EQ(module.getSendBuffer(picture, sendList, rows, width), 1);
        return sendList;
    }

    PluginModule module;
};

// Includes an empty chunk and a line end, which an entry might drop or merge if it did more than
// append.
const QVector<QByteArray> earlierChunks = {QByteArray("earlier"), QByteArray(), QByteArray("\r\n")};

// Every case runs on an empty list and on a filled one, and the second result must be the earlier
// chunks followed by exactly the first.
TEST_F(Entries, TextCasesAppendAfterWhatTheListHolds)
{
    for (const jobcases::TextCase &c : jobcases::textCases()) {
        SCOPED_TRACE(c.name);
        const QVector<QByteArray> expected = jobcases::expectedSendList(c);
        EXPECT_EQ(text(jobcases::lineList(c)), expected);
        EXPECT_EQ(text(jobcases::lineList(c), earlierChunks), earlierChunks + expected);
    }
}

TEST_F(Entries, ImageCasesReplaceWhatTheListHolds)
{
    for (const jobcases::ImageCase &c : jobcases::imageCases()) {
        SCOPED_TRACE(c.name);
        const QVector<QByteArray> expected = jobcases::expectedSendList(c);
        EXPECT_EQ(image(jobcases::image(c), c.rows, c.width), expected);
        // The same result as from an empty list, so nothing of the earlier chunks may remain. This
        // is the opposite of what the text entry does.
        EXPECT_EQ(image(jobcases::image(c), c.rows, c.width, earlierChunks), expected);
        // The last 8 chunks of an image job are not picture rows and are left out of the size
        // check.
        for (const QByteArray &command : expected.mid(0, expected.size() - 8))
            EXPECT_EQ(command.size(), 76);
    }
}

TEST_F(Entries, InitAnswersOneAndChangesNoConversion)
{
    // One character outside ASCII next to plain letters, so a change of text conversion by init()
    // would alter the bytes.
    const QStringList lines = {qtlines::fromUtf16(u"\u4E2D OK")};
    const QVector<QByteArray> before = text(lines);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(module.init(), 1);
    EXPECT_EQ(text(lines), before);
}

TEST_F(Entries, NullAndEmptyLinesGiveEmptyChunks)
{
    // A line gives two chunks, its text and its line end. The text chunk is there even when it is
    // empty, for a null string as for an empty one.
    const QVector<QByteArray> expected = {QByteArray(), QByteArray("\r\n")};
    EXPECT_EQ(text({QString()}), expected);
    EXPECT_EQ(text({QString("")}), expected);
}

TEST_F(Entries, LongLineIsOneChunk)
{
    // Each of the 100000 characters becomes the two bytes D6 D0, hence 200000 bytes in a single
    // chunk, with the line end as the second.
    const QString line(100000, QChar(0x4E2D));
    const QVector<QByteArray> sendList = text({line});
    ASSERT_EQ(sendList.size(), 2);
    EXPECT_EQ(sendList[0].size(), 200000);
    EXPECT_EQ(sendList[0].left(4), QByteArray("\xD6\xD0\xD6\xD0"));
}

TEST_F(Entries, SendListOrderAcrossCalls)
{
    const QStringList lines = {"OK"};
    const QVector<QByteArray> textJob = text(lines);
    QImage picture(8, 1, QImage::Format_Mono);
    // This one byte holds all 8 pixels of the row. QImage does not initialise its pixels, so it
    // has to be set before use.
    picture.scanLine(0)[0] = 0x01;
    const QVector<QByteArray> imageJob = image(picture, 1, 8);

    // An image job discards the text before it, while text goes after whatever is there. A caller
    // that wants both has to send the image first.
    EXPECT_EQ(image(picture, 1, 8, textJob), imageJob);
    EXPECT_EQ(text(lines, imageJob), imageJob + textJob);
    EXPECT_EQ(text(lines, textJob), textJob + textJob);
}

TEST_F(Entries, ArgumentsAndCopiesKeepTheirContents)
{
    const QStringList lines = {"OK", qtlines::fromUtf16(u"\u4E2D")};
    const QStringList linesBefore = lines;
    QVector<QByteArray> sendList = earlierChunks;
    // Qt containers share their data until one of them is written to, so this copy shows whether
    // the entry detaches the list before appending.
    const QVector<QByteArray> copy = sendList;
    module.printTextData(lines, sendList);
    EXPECT_EQ(lines, linesBefore);
    EXPECT_EQ(copy, earlierChunks);
    // Two lines with two chunks each.
    EXPECT_EQ(sendList.size(), earlierChunks.size() + 4);

    QImage picture(16, 2, QImage::Format_Mono);
    picture.fill(0);
    picture.scanLine(1)[1] = 0x80;
    // Shares its pixels with the picture, while the copy() below has its own. If the entry wrote
    // into the shared pixels, both comparisons would show it.
    const QImage shared = picture;
    const QImage pictureBefore = picture.copy();
    const QVector<QByteArray> copyBeforeImage = sendList;
    module.getSendBuffer(picture, sendList, 2, 16);
    EXPECT_EQ(picture, pictureBefore);
    EXPECT_EQ(shared, pictureBefore);
    EXPECT_EQ(copyBeforeImage.size(), earlierChunks.size() + 4);
    // Two picture rows and the 8 chunks that follow them. The 7 chunks held before are gone.
    EXPECT_EQ(sendList.size(), 10);
}

TEST_F(Entries, ConstructingTheClassChangesNothing)
{
    using Constructor = void (*)(Velkora9 *);
    // The mangled names of the constructors for a complete object and for a base part, which the
    // Itanium C++ ABI exports separately. They are called as plain functions that take the
    // object's address.
    const auto complete = reinterpret_cast<Constructor>(module.resolve("_ZN8Velkora9C1Ev"));
    const auto base = reinterpret_cast<Constructor>(module.resolve("_ZN8Velkora9C2Ev"));
    ASSERT_TRUE(complete && base);
    const QStringList lines = {"OK"};
    const QVector<QByteArray> before = text(lines);
    unsigned char storage[16] = {0xA5, 0xA5, 0xA5, 0xA5};
    complete(reinterpret_cast<Velkora9 *>(storage));
    base(reinterpret_cast<Velkora9 *>(storage));
    // The storage begins with a known byte, so a constructor that wrote at the start of the
    // object, as one setting a table pointer would, is noticed.
    EXPECT_EQ(storage[0], 0xA5);
    EXPECT_EQ(text(lines), before);
}

TEST_F(Entries, ChunksOutliveTheModule)
{
    QVector<QByteArray> textJob = text({qtlines::fromUtf16(u"\u4E2D\u6587")});
    QImage picture(8, 1, QImage::Format_Mono);
    picture.scanLine(0)[0] = 0x01;
    QVector<QByteArray> imageJob = image(picture, 1, 8);
    module.unload();
    // With RTLD_NOLOAD, dlopen loads nothing and returns null if the module is not in memory.
    // Without this check the test could pass merely because the module was still mapped.
    ASSERT_EQ(dlopen(VELKORA9_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";

    EXPECT_EQ(textJob, (QVector<QByteArray>{QByteArray("\xD6\xD0\xCE\xC4"), QByteArray("\r\n")}));
    ASSERT_EQ(imageJob.size(), 9);
    // The row byte 0x01 is expected as 0x7F, which is 0x01 inverted to 0xFE and with its bits in
    // reverse order.
    EXPECT_EQ(imageJob[0], jobcases::rasterRowCommand(QByteArray("\x7F")));
    // Releasing the chunks is part of the test: it must not need code or data of the unloaded
    // module.
    imageJob.clear();
    textJob.clear();
}

TEST_F(Entries, CallsOnSeveralThreadsMatchCallsInTurn)
{
    const int threads = 8;
    std::vector<QStringList> lineLists;
    std::vector<QImage> pictures;
    for (int t = 0; t < threads; ++t) {
        QStringList lines;
        for (int i = 0; i < 50; ++i)
            lines.append(qtlines::fromUtf16(u"\u4E2D\u6587 %1 line %2").arg(t).arg(i));
        lineLists.push_back(lines);
        // The height differs from thread to thread, as do the text and the pixels, so output that
        // slipped from one thread into another would not match.
        QImage picture(576, 40 + t, QImage::Format_Mono);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.bytesPerLine(); ++x)
                picture.scanLine(y)[x] = uchar(x * 7 + y * 3 + t);
        pictures.push_back(picture);
    }

    // Both vectors have their full size before the threads start. Each thread then writes to its
    // own element and nothing is reallocated, so no lock is needed.
    std::vector<QVector<QByteArray>> inTurn(threads), atOnce(threads);
    for (int t = 0; t < threads; ++t) {
        module.printTextData(lineLists[t], inTurn[t]);
        // A list of its own, because the image entry would replace the text chunks already in
        // inTurn.
        QVector<QByteArray> imageJob;
        QImage picture = pictures[t].copy();
        module.getSendBuffer(picture, imageJob, picture.height(), 576);
        inTurn[t] += imageJob;
    }

    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The index is captured by value, since the loop changes it while the threads run.
        workers.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                QVector<QByteArray> textJob, imageJob;
                module.printTextData(lineLists[t], textJob);
                QImage picture = pictures[t].copy();
                module.getSendBuffer(picture, imageJob, picture.height(), 576);
                atOnce[t] = textJob + imageJob;
                // Stops at the first round that differs and leaves that result in place, so the
                // comparison after the join reports it from the main thread.
                if (atOnce[t] != inTurn[t])
                    return;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(atOnce[t], inTurn[t]) << "thread " << t;
}

} // namespace
