// velkora-print serve on 127.0.0.1, fed by velkora-print itself over tcp://.

#include "cornerPicture.h"
#include "exitStatuses.h"
#include "rasterCommands.h"
#include "servingProcess.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test starts its own server on a port the system picks and feeds it through the command-line
// program or a plain socket. It then waits for a count, a state or a file before reading the
// folder, since saving and drawing go on in another process. The jobs folder lies one level below
// the temporary one, which leaves room beside it for input files, expected output and files the
// server must not touch.
class Serve : public testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    QString jobs() const { return path(QStringLiteral("jobs")); }

    // A job printed to a file, for the bytes the server must receive.
    QByteArray printToFile(const QStringList &command, const QString &name)
    {
        // Running the same command with only the destination changed gives the exact bytes to
        // compare a received job with. A failed run is reported by EXPECT, because gtest's ASSERT
        // macros cannot be used in a function that returns a value.
        const VelkoraPrintRun run = runWithoutDisplay(command + QStringList{QStringLiteral("--to"), path(name)});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        return readFile(path(name));
    }

    QStringList filesIn(const QString &dir) const
    {
        // Hidden and System widen the listing so that stray files, broken links among them, show
        // up too. Sorting by name lets tests compare the result with a list written in that order.
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir folder;
};

QImage stripes(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // Blocks four pixels wide alternate along a row and swap colour on the next: in row 0, x = 0
    // to 3 is white and x = 4 to 7 black, while row 1 starts with black. Only pure black and white
    // occur.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, (x / 4 + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return picture;
}

} // namespace

TEST_F(Serve, SavesAndDrawsJobsSentAtOnceAndCutsOffOneTooLarge)
{
    ASSERT_TRUE(writeFile(path(QStringLiteral("a.txt")), "收据 Receipt No. 42\n合计 Total 80.50\n"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("c.txt")), "谢谢惠顾  Thank you!\n"));
    ASSERT_TRUE(stripes(96, 20).save(path(QStringLiteral("b.png"))));
    ASSERT_TRUE(stripes(576, 100).save(path(QStringLiteral("large.png"))));
    // The picture has to stay at index 1, because the loop over the received jobs recognises it by
    // expected.at(1).
    const QList<QStringList> commands = {
        {QStringLiteral("text"), path(QStringLiteral("a.txt"))},
        {QStringLiteral("image"), path(QStringLiteral("b.png")), QStringLiteral("--dither"),
         QStringLiteral("threshold")},
        {QStringLiteral("text"), path(QStringLiteral("c.txt"))},
    };
    QList<QByteArray> expected;
    for (int i = 0; i < commands.size(); ++i)
        expected << printToFile(commands.at(i), QStringLiteral("expected%1.bin").arg(i));
    const QByteArray large = printToFile({QStringLiteral("image"), path(QStringLiteral("large.png"))},
                                         QStringLiteral("large.bin"));
    // The limit must lie between the three ordinary jobs and the large picture. The assertions
    // below check this first, so a change in the printed format fails here and not as a puzzling
    // cut-off later.
    const int maxBytes = 4000;
    ASSERT_GT(large.size(), maxBytes);
    for (const QByteArray &job : expected)
        ASSERT_LT(job.size(), maxBytes);

    Server server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs(),
                   QStringLiteral("--max-bytes"), QString::number(maxBytes)});
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();
    const QString printer = QStringLiteral("tcp://127.0.0.1:%1").arg(port);

    // All clients are started before any is waited for, so their jobs overlap. Which job gets
    // which number is therefore left open, and the checks below must not depend on it.
    std::vector<std::unique_ptr<QProcess>> clients;
    for (const QStringList &command : commands)
        clients.push_back(startWithoutDisplay(command + QStringList{QStringLiteral("--to"), printer}));
    for (const std::unique_ptr<QProcess> &client : clients) {
        ASSERT_TRUE(client->waitForFinished(hungMs));
        EXPECT_EQ(client->exitCode(), 0) << client->readAllStandardError().constData();
    }
    // Waiting for drawings and not just for saved jobs matters, because the listing below expects
    // the PNG files as well.
    ASSERT_TRUE(server.waitForDrawn(3)) << server.log.toStdString();

    // Each job with its drawing; the picture's job, whichever number it took, with its
    // drawing as sent too.
    QStringList three;
    QList<QByteArray> received;
    for (int n = 1; n <= 3; ++n) {
        received << readFile(QDir(jobs()).filePath(QStringLiteral("00000%1.bin").arg(n)));
        // The as-sent name goes in before .bin and .png to match the sorted listing. If the
        // picture became job 2, its entries would be 000002.as-sent.png, 000002.bin and
        // 000002.png.
        if (received.last() == expected.at(1))
            three << QStringLiteral("00000%1.as-sent.png").arg(n);
        three << QStringLiteral("00000%1.bin").arg(n) << QStringLiteral("00000%1.png").arg(n);
        const QImage paper(QDir(jobs()).filePath(QStringLiteral("00000%1.png").arg(n)));
        EXPECT_EQ(paper.width(), 576);
    }
    // Comparing the whole list also rules out leftover .receiving or .partial files.
    ASSERT_EQ(filesIn(jobs()), three);
    // Sorting both sides compares the jobs whatever order they arrived in. It has to come after
    // the loop, since it moves the picture away from index 1; later checks read expected0.bin from
    // disk instead.
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);

    // Too large: cut off at --max-bytes and kept; the server goes on serving.
    const VelkoraPrintRun tooLarge = runWithoutDisplay({QStringLiteral("image"), path(QStringLiteral("large.png")),
                                                        QStringLiteral("--to"), printer});
    ASSERT_TRUE(server.waitForDrawn(4)) << server.log.toStdString();
    EXPECT_TRUE(server.log.contains(QStringLiteral("cut off after %1 bytes").arg(maxBytes)))
        << server.log.toStdString();
    EXPECT_TRUE(server.log.contains(QStringLiteral("drawn as 000004.partial.png"))) << server.log.toStdString();
    // The kept part is exactly the first 4000 bytes, with nothing dropped or added at the cut.
    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000004.partial.bin"))), large.left(maxBytes));
    EXPECT_FALSE(QImage(QDir(jobs()).filePath(QStringLiteral("000004.partial.png"))).isNull());

    const VelkoraPrintRun after = runWithoutDisplay(commands.first() + QStringList{QStringLiteral("--to"), printer});
    EXPECT_EQ(after.exitCode, 0) << after.standardError.toStdString();
    ASSERT_TRUE(server.waitForDrawn(5)) << server.log.toStdString();
    // The cut-off job counts as saved and as drawn: three at once, one too large and one after it
    // make 5.
    EXPECT_EQ(server.ready(QStringLiteral("saved")), QStringLiteral("5"));
    EXPECT_EQ(server.ready(QStringLiteral("drawn")), QStringLiteral("5"));
    EXPECT_EQ(server.ready(QStringLiteral("state")), QStringLiteral("listening"));
    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000005.bin"))),
              readFile(path(QStringLiteral("expected0.bin"))));
    // The first three jobs left 7 files: a .bin and a .png each, plus one as-sent drawing. The
    // cut-off picture adds 3, its as-sent drawing included, and the last text job 2, which makes
    // 12.
    EXPECT_EQ(filesIn(jobs()).size(), 12) << filesIn(jobs()).join(QLatin1Char(' ')).toStdString();
}

// SIGTERM while a job is under way: the job finishes whole, then the server stops.
TEST_F(Serve, StopsAfterTheJobUnderWay)
{
    Server server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs()});
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();

    QTcpSocket job;
    ASSERT_TRUE(connectAndSend(job, port, "OK\r\n"));
    // Only once this file exists is the job surely under way. A signal sent sooner could find the
    // server with nothing to wait for.
    ASSERT_TRUE(server.waitForFile(QDir(jobs()).filePath(QStringLiteral("000001.receiving"))))
        << server.log.toStdString();

    server.process->terminate();
    ASSERT_TRUE(server.waitForState(QStringLiteral("stopping"))) << server.log.toStdString();
    EXPECT_TRUE(server.log.contains(QStringLiteral("stopping: waiting for 1 job under way")))
        << server.log.toStdString();
    // The second half is sent after the stop has begun, so the saved file can hold both halves
    // only if the server keeps reading. Disconnecting is what ends the job.
    job.write("AB\r\n");
    ASSERT_TRUE(job.waitForBytesWritten(hungMs));
    job.disconnectFromHost();

    ASSERT_TRUE(server.process->waitForFinished(hungMs));
    // QProcess gives a meaningful exit code only after a normal exit, so this check tells an
    // orderly stop from death by the signal.
    EXPECT_EQ(server.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.process->exitCode(), exitStatus::stopped) << server.log.toStdString();
    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000001.bin"))), QByteArray("OK\r\nAB\r\n"));
    EXPECT_EQ(filesIn(jobs()), (QStringList{QStringLiteral("000001.bin"), QStringLiteral("000001.png")}));
}

// Jobs already in the folder, and links in it that point elsewhere, are left as they are:
// numbering goes on after them, and nothing is written outside the folder.
TEST_F(Serve, NumbersOnAfterWhatIsInItsFolderAndWritesNowhereElse)
{
    ASSERT_TRUE(QDir().mkpath(jobs()));
    // Three kinds of name each take up a number here: a saved job takes 7, a .receiving link 8 and
    // a .png link 9. The new job must therefore become 000010, which shows that numbering looks at
    // more than .bin files.
    ASSERT_TRUE(writeFile(QDir(jobs()).filePath(QStringLiteral("000007.bin")), "earlier\r\n"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("outside")), "untouched"));
    // Opening this link for writing would change the file outside, whose text is checked at the
    // end.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")),
                            QDir(jobs()).filePath(QStringLiteral("000008.receiving"))));
    // This link points to a file that does not exist. Writing through it would create the target,
    // so its absence afterwards shows that the link was not followed.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), QDir(jobs()).filePath(QStringLiteral("000009.png"))));

    Server server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs()});
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();
    const VelkoraPrintRun sent = sendText(port, "OK\n");
    ASSERT_EQ(sent.exitCode, 0) << sent.standardError.toStdString();
    ASSERT_TRUE(server.waitForDrawn(1)) << server.log.toStdString();

    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000010.bin"))), QByteArray("OK\r\n"));
    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000007.bin"))), QByteArray("earlier\r\n"));
    EXPECT_EQ(readFile(path(QStringLiteral("outside"))), QByteArray("untouched"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("elsewhere"))));
    // The listing holds files only, so the jobs folder itself does not appear in it.
    EXPECT_EQ(filesIn(folder.path()), (QStringList{QStringLiteral("outside")}));
}

// A job the disk takes only part of is kept as cut off, not passed off as complete.
TEST_F(Serve, KeepsAJobTheDiskCannotHoldWholeAsCutOff)
{
    // RLIMIT_FSIZE stands in for a full disk. A write past it raises SIGXFSZ, whose default action
    // ends the process; only where that signal is ignored or handled does the write fail with an
    // error the server can report.
    const rlim_t fileSizeLimit = 4096;
    Server server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs()},
                  RLIMIT_FSIZE, fileSizeLimit);
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();

    // A hundred dot lines: past the limit, yet few enough for the file to hold them
    // back until the job ends.
    const QByteArray dotLine = rasterCommands::filled('\x55');
    const QByteArray bytes = dotLine.repeated(100);
    // A hundred lines pass 4096 bytes only if each has at least 41, so this guards the premise of
    // the test should the dot line's format change.
    ASSERT_GT(bytes.size(), int(fileSizeLimit));
    QTcpSocket job;
    ASSERT_TRUE(connectAndSend(job, port, bytes));
    job.disconnectFromHost();

    ASSERT_TRUE(server.waitForSaved(1)) << server.log.toStdString();
    // The log gives the number of bytes received, while the file holds only the 4096 that fitted.
    // The two differ because the write fails at the end of the job, after everything has been
    // taken in.
    EXPECT_TRUE(server.log.contains(QStringLiteral("cut off after %1 bytes: cannot write").arg(bytes.size())))
        << server.log.toStdString();
    // The job must not appear under the plain name as well, since that name marks a whole job.
    EXPECT_FALSE(QFileInfo::exists(QDir(jobs()).filePath(QStringLiteral("000001.bin")))) << server.log.toStdString();
    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000001.partial.bin"))), bytes.left(int(fileSizeLimit)));
}

// A port another server holds: one line, and the status for "cannot serve".
TEST_F(Serve, RefusesAPortInUse)
{
    // The first server takes a free port from the system and stays alive to the end of the test,
    // so the second is certain to find that port taken.
    Server first({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs()});
    const quint16 port = first.port();
    ASSERT_NE(port, 0) << first.log.toStdString();
    // The second server gets a folder of its own, leaving the port as the only thing the two
    // compete for.
    const VelkoraPrintRun second = runWithoutDisplay({QStringLiteral("serve"), QStringLiteral("--listen"),
                                                      QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--dir"),
                                                      path(QStringLiteral("other"))});
    EXPECT_EQ(second.exitCode, exitStatus::serving) << second.standardError.toStdString();
    // Comparing all of standard error, not just searching it, makes any additional line fail the
    // test.
    EXPECT_EQ(second.standardError,
              QStringLiteral("velkora-print: cannot listen on 127.0.0.1:%1: Address already in use\n").arg(port));
}

// A picture with ink only in its top-left corner, sent through the plug-in (turned by 180
// degrees): serve's drawing has ink only in its top-left corner, its drawing as sent only
// at the bottom right, where the plug-in puts the picture's bytes.
TEST_F(Serve, DrawsAPictureAsTheHostMeantItAndAsSent)
{
    ASSERT_TRUE(cornerPicture::picture().save(path(QStringLiteral("corner.png"))));
    Server server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs()});
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();
    const VelkoraPrintRun sent = runWithoutDisplay({QStringLiteral("image"), path(QStringLiteral("corner.png")),
                                                    QStringLiteral("--dither"), QStringLiteral("threshold"),
                                                    QStringLiteral("--to"),
                                                    QStringLiteral("tcp://127.0.0.1:%1").arg(port)});
    ASSERT_EQ(sent.exitCode, 0) << sent.standardError.toStdString();
    ASSERT_TRUE(server.waitForDrawn(1)) << server.log.toStdString();
    EXPECT_TRUE(server.log.contains(QStringLiteral("drawn as 000001.png, its pictures as sent 000001.as-sent.png")))
        << server.log.toStdString();
    // Both drawings come from the same job and must have the same size; only the place where ink
    // is expected changes with asSent.
    for (const bool asSent : {false, true}) {
        const QImage paper(QDir(jobs()).filePath(asSent ? QStringLiteral("000001.as-sent.png")
                                                        : QStringLiteral("000001.png")));
        // The paper is as wide as the 576-pixel print line and 8 * 24 = 192 rows taller than the
        // picture. The size is asserted first because the pixel comparison uses the paper's
        // height.
        ASSERT_EQ(paper.size(), QSize(576, cornerPicture::height + 8 * 24)) << asSent;
        // A count of zero means that the expected area is inked and the rest is blank, so a
        // picture drawn in both corners would fail as well.
        EXPECT_EQ(cornerPicture::pixelsUnlike(paper, cornerPicture::ink(asSent), paper.height()), 0)
            << (asSent ? "as sent" : "turned back");
    }
}
