// A text file read a second time must be the file the first reading checked: one that
// was written to, or replaced under its name, stops the job instead of printing text
// that was never checked. In the process, on real files.

#include "testFiles.h"

#include "rereadableInput.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace velkora;

namespace {

// Reads a file through RereadableInput, changes it on disk and starts a second reading. Each case
// supplies the change as a function and the message expected from the second start(), or no
// message if the text must come out again. The order matters: start, read to the end, finish,
// change, start again. This helper collects one reading and stops at the end or at a failure, so a
// failed reading shows up as missing text.
QByteArray readToTheEnd(RereadableInput &input)
{
    QByteArray bytes;
    // Smaller than either line, so the 23 bytes of the test text need at least four reads and both
    // lines are split between pieces.
    char piece[7];
    for (;;) {
        const Outcome<qint64> got = input.read(piece, sizeof piece);
        if (got.failed() || got.value() == 0)
            return bytes;
        // The count is at most 7, so narrowing it to int loses nothing.
        bytes.append(piece, int(got.value()));
    }
}

struct Change
{
    const char *name;
    std::function<bool(const QString &file)> change; // false when the change could not be made
    // %f stands for the file; empty when the second reading goes on.
    QString message;
};

void PrintTo(const Change &c, std::ostream *out)
{
    *out << c.name;
}

class SecondReading : public testing::TestWithParam<Change>
{
};

TEST_P(SecondReading, IsOfTheFileTheFirstOneChecked)
{
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("receipt.txt"));
    ASSERT_TRUE(writeFile(file, "first line\nsecond line\n"));
    // Declared before the input that is given it, and so destroyed after it.
    InputSpool spool;
    RereadableInput input(file, spool);
    ASSERT_FALSE(input.start().failed());
    EXPECT_EQ(readToTheEnd(input), QByteArray("first line\nsecond line\n"));
    input.finish();

    // A change that could not be made would leave the file as it was and test nothing.
    ASSERT_TRUE(GetParam().change(file));
    // The change has to be noticed here, before any byte of the second reading is handed out.
    const Outcome<Done> again = input.start();

    if (!GetParam().message.isEmpty()) {
        ASSERT_TRUE(again.failed());
        EXPECT_EQ(again.failure().status(), ExitStatus::Input);
        EXPECT_EQ(again.failure().message(), QString(GetParam().message).replace(QStringLiteral("%f"), file));
    } else {
        ASSERT_FALSE(again.failed()) << again.failure().message().toStdString();
        EXPECT_EQ(readToTheEnd(input), QByteArray("first line\nsecond line\n"));
    }
    // A regular file is read again from disk, so nothing of it may have gone into the spool.
    EXPECT_EQ(spool.size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, SecondReading,
                         testing::Values(Change{"Unchanged", [](const QString &) { return true; }, QString()},
                                         Change{"Appended",
                                                [](const QString &file) {
                                                    QFile f(file);
                                                    // The new line is 11 bytes long; the file is closed
                                                    // as f goes out of scope, before the second start().
                                                    return f.open(QIODevice::Append) && f.write("third line\n") == 11;
                                                },
                                                QStringLiteral("%f changed while it was printed")},
                                         Change{"ReplacedByTheSameText",
                                                [](const QString &file) {
                                                    // Written beside the old file while that still
                                                    // exists, so it is a different file with equal text
                                                    // and length. Comparing contents or sizes would not
                                                    // tell them apart.
                                                    const QString other = file + QStringLiteral(".new");
                                                    // Removed first because QFile::rename does not
                                                    // replace an existing file.
                                                    return writeFile(other, "first line\nsecond line\n")
                                                           && QFile::remove(file) && QFile::rename(other, file);
                                                },
                                                QStringLiteral("%f changed while it was printed")},
                                         Change{"Removed", [](const QString &file) { return QFile::remove(file); },
                                                QStringLiteral("cannot read %f: No such file or directory")}),
                         [](const testing::TestParamInfo<Change> &info) { return std::string(info.param.name); });

} // namespace
