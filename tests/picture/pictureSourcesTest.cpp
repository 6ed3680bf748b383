// Pictures from what can be read only once (standard input, /dev/stdin, a named pipe)
// print as the same picture from a file does, with image and with print; pictures
// whose header alone refuses them, before a row is decoded; damaged pictures that
// print tells of as pictures. In the process, on real files and pipes.

#include "exitStatuses.h"
#include "pipeWriter.h"
#include "resourceLimitedProcess.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <ostream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// PNG stores its numbers most significant byte first, whatever the machine's own order: 1000
// becomes 00 00 03 E8.
QByteArray bigEndian(quint32 value)
{
    // The four bytes may start uninitialized because qToBigEndian fills all of them.
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// One PNG chunk: the length, the type, the data and a CRC. The length counts the data alone, while
// the CRC covers type and data but not the length. With goodCrc false every bit of the CRC is
// flipped, so it is sure not to match, and the rest of the chunk stays well formed.
QByteArray chunk(const char *type, const QByteArray &data, bool goodCrc = true)
{
    const QByteArray typed = QByteArray(type) + data;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size())));
    return bigEndian(quint32(data.size())) + typed + bigEndian(goodCrc ? crc : ~crc);
}

// A grey PNG's signature and header, then the start of its data cut short: what
// only the header can tell is all there is.
QByteArray headerOnlyPng(quint32 width, quint32 height, bool interlaced = false, bool goodCrc = true)
{
    // Thirteen bytes in all: width, height, then bit depth 8, colour type 0 (grey), compression 0
    // and filter 0, and last the interlace byte. The explicit size 4 keeps the zero bytes, which
    // would otherwise end the string.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x00\x00\x00", 4)
                              + char(interlaced ? 1 : 0);
    // The data chunk announces 1000 bytes but holds just the two that open a zlib stream, and has
    // no CRC, so a decoder runs out of input before the first row.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header, goodCrc) + bigEndian(1000) + "IDAT\x78\x01";
}

// The bytes as gzip writes them, as an .svgz holds its document.
QByteArray gzipped(const QByteArray &bytes)
{
    z_stream stream = {};
    // compressBound reckons with the zlib wrapper; the 32 bytes on top leave room for gzip's
    // longer header and trailer. The single deflate call below relies on the output fitting.
    QByteArray out(int(compressBound(uLong(bytes.size()))) + 32, Qt::Uninitialized);
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The cast drops const because zlib's input pointer may be declared without it; deflate just
    // reads from there.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from its worst-case size to what deflate wrote, so no uninitialized bytes
    // follow the gzip trailer.
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A small picture the PNG writer cannot squeeze much: noise.
QByteArray noisePng(int width, int height)
{
    // The seed is fixed, so a given size yields the same picture in each run. At 100 x 100 it has
    // 30,000 bytes of colour that hardly compress, far more than the 4096 bytes the temporary
    // folder test allows.
    QImage picture(width, height, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps at 32 bits, which this generator counts on.
            state = state * 1103515245u + 12345u;
            // Colours come from the upper three bytes of the state; the lowest bits of such a
            // generator repeat after a few steps and would compress well.
            picture.setPixel(x, y, qRgb(int(state >> 24), int(state >> 16) & 255, int(state >> 8) & 255));
        }
    }
    // The buffer writes straight into these bytes, so they are declared first and outlive it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return bytes;
}

// A command line that reads a picture from a source that can be read once, paired with the command
// line that reads the same bytes from a regular file. Both must give the same job.
struct OnceSource
{
    const char *name;
    // %p is the picture file, %f the named pipe, %t a text file, %j the job.
    std::vector<const char *> arguments;
    // The picture's bytes are fed to the process's standard input; otherwise that input is empty.
    bool onStandardInput;
    // The test makes the named pipe and starts a thread that writes the picture into it.
    bool throughPipe;
    // The reference run: same order of files, with %p in place of the one-time source.
    std::vector<const char *> sameAsFile;
};

// GoogleTest finds this overload through the parameter's namespace, so it has to stay beside the
// type; without it a case would be listed as raw bytes.
void PrintTo(const OnceSource &c, std::ostream *out)
{
    *out << c.name;
}

class OnceReadable : public testing::TestWithParam<OnceSource>
{
protected:
    // Puts real paths in place of the placeholders. The job is a parameter because the reference
    // run and the tested run use the same %j but must write to different files, or the comparison
    // would read one file twice.
    QStringList resolved(const std::vector<const char *> &arguments, const QString &job) const
    {
        QStringList out;
        for (const char *argument : arguments)
            out.append(QString::fromUtf8(argument)
                           .replace(QStringLiteral("%p"), dir.filePath(QStringLiteral("logo.png")))
                           .replace(QStringLiteral("%f"), dir.filePath(QStringLiteral("fifo")))
                           .replace(QStringLiteral("%t"), dir.filePath(QStringLiteral("note.txt")))
                           .replace(QStringLiteral("%j"), job));
        return out;
    }

    // Each case gets a fixture of its own and so an empty folder, which lets mkfifo create the
    // pipe without meeting one left by an earlier case.
    QTemporaryDir dir;
};

// Runs the reference first, then the one-time source, and compares the two jobs byte for byte.
TEST_P(OnceReadable, PrintsAsTheFileDoes)
{
    const OnceSource &source = GetParam();
    const QByteArray png = noisePng(60, 40);
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("logo.png")), png));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("note.txt")), "thank you\n"));
    const QString fromFile = dir.filePath(QStringLiteral("fromFile.bin"));
    const VelkoraPrintRun reference = runVelkoraPrint(resolved(source.sameAsFile, fromFile));
    // Stops here on failure: without a good reference job the comparison at the end would prove
    // nothing.
    ASSERT_EQ(reference.exitCode, exitStatus::done) << reference.standardError.toStdString();

    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    std::thread writer;
    if (source.throughPipe) {
        // The pipe must exist before the writer thread opens it. This is also the last ASSERT
        // before the join: one that returned while the thread was running would destroy a joinable
        // std::thread, which terminates the whole test program.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        writer = pipeWriter(fifo, png);
    }
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    const VelkoraPrintRun run = runVelkoraPrint(resolved(source.arguments, job),
                                                source.onStandardInput ? png : QByteArray());
    // Without a pipe no thread was started, and joining an empty std::thread throws.
    if (writer.joinable())
        writer.join();

    EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    // Success alone is not enough: no warning or note may be printed either.
    EXPECT_EQ(run.standardError, QString());
    EXPECT_EQ(readFile(job), readFile(fromFile));
}

// The two print cases put the picture on different sides of the text, first from standard input
// and last from the pipe, so a one-time source that lost its place among the files would change
// the job.
INSTANTIATE_TEST_SUITE_P(
    Sources, OnceReadable,
    testing::Values(
        OnceSource{"ImageOfStandardInput", {"image", "-", "--to", "%j"}, true, false, {"image", "%p", "--to", "%j"}},
        OnceSource{
            "ImageOfDevStdin", {"image", "/dev/stdin", "--to", "%j"}, true, false, {"image", "%p", "--to", "%j"}},
        OnceSource{"ImageOfNamedPipe", {"image", "%f", "--to", "%j"}, false, true, {"image", "%p", "--to", "%j"}},
        OnceSource{"PrintOfStandardInput",
                   {"print", "-", "%t", "--to", "%j"},
                   true,
                   false,
                   {"print", "%p", "%t", "--to", "%j"}},
        OnceSource{
            "PrintOfNamedPipe", {"print", "%t", "%f", "--to", "%j"}, false, true, {"print", "%t", "%p", "--to", "%j"}}),
    [](const testing::TestParamInfo<OnceSource> &info) { return std::string(info.param.name); });

// A plain test, not one of the fixture's cases, hence its own temporary folder.
TEST(OnceReadable, TextOnStandardInputPrintsAsItsFile)
{
    const QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("note.txt"));
    // P1 opens a plain PBM picture and BM a BMP, so this text starts its lines as pictures do and
    // must still print as text.
    ASSERT_TRUE(writeFile(text, "P1 is a line of text\nBM too\n"));
    const QString fromFile = dir.filePath(QStringLiteral("fromFile.bin"));
    ASSERT_EQ(runVelkoraPrint({QStringLiteral("print"), text, QStringLiteral("--to"), fromFile}).exitCode,
              exitStatus::done);
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    const VelkoraPrintRun run =
        runVelkoraPrint({QStringLiteral("print"), QStringLiteral("-"), QStringLiteral("--to"), job}, readFile(text));
    EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    EXPECT_EQ(readFile(job), readFile(fromFile));
}

// Nothing in an empty file says picture: among print's files it is text of no lines.
TEST(PrintFiles, AnEmptyOneIsTextOfNoLines)
{
    const QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("note.txt"));
    const QString empty = dir.filePath(QStringLiteral("empty.png"));
    ASSERT_TRUE(writeFile(text, "thank you\n"));
    // The name ends in .png although there is no content, so a choice made by name alone would
    // fail here.
    ASSERT_TRUE(writeFile(empty, QByteArray()));
    const QString alone = dir.filePath(QStringLiteral("alone.bin"));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    ASSERT_EQ(runVelkoraPrint({QStringLiteral("print"), text, QStringLiteral("--to"), alone}).exitCode,
              exitStatus::done);
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("print"), empty, text, QStringLiteral("--to"), job});
    EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    // The empty file adds nothing, not even a blank line: the job equals that of the text alone.
    EXPECT_EQ(readFile(job), readFile(alone));
}

TEST(OnceReadable, PrintTakesStandardInputOnce)
{
    // The first two dashes are input files, the second of them one too many. The dash after --to
    // names the output and does not count.
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("print"), QStringLiteral("-"), QStringLiteral("-"),
                                                 QStringLiteral("--to"), QStringLiteral("-")});
    EXPECT_EQ(run.exitCode, exitStatus::usage);
    EXPECT_EQ(run.standardError.toStdString(),
              "velkora-print: print reads standard input once: give - once among its files\n");
}

// The copy of standard input is the first file written: with room for 4 KiB of it,
// the job is never made and nothing is sent.
TEST(OnceReadable, CopyTheTemporaryFolderCannotHoldSendsNothing)
{
    const QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the temporary copy into this test's folder, which is also the path the expected
    // message names.
    environment.insert(QStringLiteral("TMPDIR"), dir.path());
    // The limit applies to the size of any file the process writes, so a noise picture of well
    // over 4096 bytes breaks off while it is being copied.
    const VelkoraPrintRun run = ResourceLimitedProcess({QStringLiteral("image"), QStringLiteral("-"),
                                                        QStringLiteral("--to"), job},
                                                       RLIMIT_FSIZE, 4096, environment)
                                    .run(noisePng(100, 100));

    EXPECT_EQ(run.exitCode, exitStatus::output) << run.standardError.toStdString();
    // "File too large" is the system's text for EFBIG, the error a write beyond the limit gives.
    EXPECT_EQ(run.standardError.toStdString(),
              QStringLiteral("velkora-print: standard input: cannot write a temporary file in %1: File too large\n")
                  .arg(dir.path())
                  .toStdString());
    EXPECT_FALSE(QFile::exists(job));
}

// A picture refused for what its header says, the options it is printed with, and the message
// without the program's name in front and the line end behind, which the test adds.
struct HeaderCase
{
    const char *name;
    QByteArray picture;
    std::vector<const char *> options;
    // %p is the picture file.
    const char *message;
};

void PrintTo(const HeaderCase &c, std::ostream *out)
{
    *out << c.name;
}

// Needs no shared state: the parameter holds the picture's bytes and the test makes its own
// folder.
class HeaderRefusal : public testing::TestWithParam<HeaderCase>
{
};

// The pictures hold a header and no rows: a refusal that came after decoding would
// say they are damaged instead. image and print say the same.
TEST_P(HeaderRefusal, ComesBeforeAnyRowIsDecoded)
{
    const QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("tall.png"));
    ASSERT_TRUE(writeFile(picture, GetParam().picture));
    // Messages about the paper length hold no %p and pass through unchanged.
    const QString message = QString::fromUtf8(GetParam().message).replace(QStringLiteral("%p"), picture);
    for (const char *command : {"image", "print"}) {
        const QString job = dir.filePath(QStringLiteral("job.bin"));
        QStringList arguments{QLatin1String(command), picture, QStringLiteral("--to"), job};
        for (const char *option : GetParam().options)
            arguments.append(QString::fromUtf8(option));
        const VelkoraPrintRun run = runVelkoraPrint(arguments);
        EXPECT_EQ(run.exitCode, exitStatus::input) << command << ": " << run.standardError.toStdString();
        // Compares the whole of standard error, so a second line would fail the test as well.
        EXPECT_EQ(run.standardError.toStdString(), "velkora-print: " + message.toStdString() + "\n") << command;
        EXPECT_FALSE(QFile::exists(job)) << command;
    }
}

// Paper is reckoned at 8000 rows a metre: 400,000 rows are 50 m, reported as 50.02, and the
// advised --max-length is the next whole metre, 51. The 900,000,000 rows give 112,500 m, beyond
// the largest value the option takes, so the advice is to print in parts; --max-pixels is raised
// there so that the pixel limit does not refuse the picture first. 320 x 112 is 35,840 pixels,
// over a limit of 1000.
INSTANTIATE_TEST_SUITE_P(
    Pictures, HeaderRefusal,
    testing::Values(
        HeaderCase{
            "LongerThanMaxLength",
            headerOnlyPng(8, 400000),
            {},
            "the job takes 50.02 m of paper, more than --max-length 10 allows; give --max-length 51 to print it"},
        HeaderCase{
            "InterlacedLongerThanMaxLength",
            headerOnlyPng(8, 400000, true),
            {"--max-length", "20"},
            "the job takes 50.02 m of paper, more than --max-length 20 allows; give --max-length 51 to print it"},
        HeaderCase{"TallerThanAMillionRows",
                   headerOnlyPng(1, 1200000),
                   {},
                   "the job takes 150.02 m of paper, more than --max-length 10 allows; give --max-length 151 to print "
                   "it"},
        HeaderCase{"LongerThanTheLongestMaxLength",
                   headerOnlyPng(1, 900000000),
                   {"--max-pixels", "2000000000", "--max-length", "100000"},
                   "the job takes 112500.0 m of paper, more than the 100000 m --max-length allows at most; print it "
                   "in parts"},
        HeaderCase{"WiderThanAMillionPixels",
                   headerOnlyPng(1200000, 1),
                   {"--max-pixels", "1000000"},
                   "the picture %p is 1200000 x 1 pixels (1.2 megapixels), over --max-pixels 1000000"},
        HeaderCase{"SmallOverMaxPixels",
                   headerOnlyPng(320, 112),
                   {"--max-pixels", "1000"},
                   "the picture %p is 320 x 112 pixels (35840 in all), over --max-pixels 1000"},
        HeaderCase{"DamagedHeader",
                   headerOnlyPng(64, 64, false, false),
                   {},
                   "cannot read the picture %p: its header gives no size (damaged or cut short: IHDR: CRC error)"}),
    [](const testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

// The toolkit draws SVG text with a GUI application's fonts, and velkora-print's printing
// commands have none: a picture with text is refused in one line, never drawn to a crash;
// one without prints. Compressed or not, the text anywhere in the document.
TEST(SvgPictures, WithTextAreRefusedAndWithoutTextPrint)
{
    // Without the SVG reader each case would fail for a reason that has nothing to do with text,
    // so the test stops here and names the cause.
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("svg")) << "the toolkit's SVG reader is not installed";
    // Left without its closing tag so that each case can add its own content and end the document.
    const QByteArray head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\" font-size=\"20\">"
                            "<rect width=\"100\" height=\"50\"/>";
    const QByteArray withText = head + "<text x=\"10\" y=\"30\">Total 12.00</text></svg>";
    // Text must be found plain, gzipped, behind a namespace prefix inside a group, and as
    // textArea. The two shapes cases use the same head without text, which shows that the
    // font-size attribute alone does not cause a refusal.
    const struct
    {
        const char *name;
        QByteArray picture;
        bool refused;
    } cases[] = {
        {"text.svg", withText, true},
        {"text.svgz", gzipped(withText), true},
        {"grouped.svg",
         "<?xml version=\"1.0\"?><svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
         "<svg:g><svg:text y=\"10\"><svg:tspan>12.00</svg:tspan></svg:text></svg:g></svg:svg>",
         true},
        {"area.svg", head + "<textArea width=\"90\" height=\"40\">Total</textArea></svg>", true},
        {"shapes.svg", head + "</svg>", false},
        {"shapes.svgz", gzipped(head + "</svg>"), false},
    };
    const QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    for (const auto &c : cases) {
        const QString picture = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(writeFile(picture, c.picture));
        for (const char *command : {"image", "print"}) {
            // Adds the command and the file name to each failure below, as the loops would
            // otherwise leave open which round failed.
            SCOPED_TRACE(std::string(command) + " " + c.name);
            const VelkoraPrintRun run = runVelkoraPrint({QLatin1String(command), picture, QStringLiteral("--to"), job});
            if (c.refused) {
                EXPECT_EQ(run.exitCode, exitStatus::input);
                EXPECT_EQ(run.standardError.toStdString(),
                          "velkora-print: the picture " + picture.toStdString()
                              + " holds text, which velkora-print does not draw; turn its text into paths\n");
                EXPECT_FALSE(QFile::exists(job));
            } else {
                EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
                // Removing the job checks that it was made and clears the path, which all rounds
                // share; one left behind would make a later check for no job fail.
                EXPECT_TRUE(QFile::remove(job));
            }
        }
    }
}

} // namespace
