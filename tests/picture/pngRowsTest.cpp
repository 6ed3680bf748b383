// The rows of 8-bit PNGs read from their chunks, held to libpng decoding the same
// file: the same lightness byte for byte for every kind and filter, and on damaged
// files the same verdict in the same words.

#include "caseName.h"
#include "pngWriting.h"

#include "pngReader.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using velkora::PngReader;

// What one pass over a file gave. When a row fails, rows still holds the buffer given to that
// failed read, so its size tells how far reading got, not how many rows are good.
struct Reading
{
    bool readsChunks = false;
    bool complete = false;
    QString error;
    std::vector<std::vector<uchar>> rows;
};

// Runs the reader in its required order: opening, begin, then one readNext for each row. A failure
// in the first two returns at once with readsChunks and complete still false and no rows, so a
// test that expects readsChunks also demands that the header was accepted.
Reading readAll(const QString &file, PngReader::Decoding decoding)
{
    Reading reading;
    PngReader png(file, decoding);
    if (png.opening() != PngReader::Opened || !png.begin()) {
        reading.error = png.error();
        return reading;
    }
    reading.readsChunks = png.readsChunks();
    reading.complete = true;
    for (int y = 0; y < png.height() && reading.complete; ++y) {
        // One zeroed byte for each pixel, whatever the colour type, because the reader hands out
        // lightness and not samples.
        reading.rows.emplace_back(size_t(png.width()));
        reading.complete = png.readNext(reading.rows.back().data());
    }
    // Taken after success too, so that the tests can compare the words even where nothing failed.
    reading.error = png.error();
    return reading;
}

const PngKind kinds[] = {
    {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
    {"greyClear", PNG_COLOR_TYPE_GRAY, 8, true},
    {"greyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
    {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
    {"rgbClear", PNG_COLOR_TYPE_RGB, 8, true},
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
    {"paletteClear", PNG_COLOR_TYPE_PALETTE, 8, true},
};

const std::pair<const char *, int> filters[] = {
    {"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
    {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"all", PNG_ALL_FILTERS},
};

// One pixel, odd, wider than the line, and rows so wide or so many that they take
// several bands.
const std::pair<int, int> sizes[] = {{1, 5}, {37, 23}, {577, 150}, {3000, 60}};

struct Case
{
    std::string name;
    PngKind kind;
    int width;
    int height;
};

// GoogleTest finds this by argument lookup and shows it for a failing case instead of the bytes of
// the struct.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name << " " << c.width << " x " << c.height;
}

// Every kind with every filter at every size: 8 x 6 x 4 = 192 cases. The kind is taken by value in
// the loop, so setting its filters leaves the constant table alone.
std::vector<Case> table()
{
    std::vector<Case> all;
    for (PngKind kind : kinds)
        for (const auto &filter : filters)
            for (const auto &size : sizes) {
                kind.filters = filter.second;
                all.push_back({std::string(kind.name) + "_" + filter.first, kind, size.first, size.second});
            }
    return all;
}

class EightBitPng : public testing::TestWithParam<Case>
{
};

TEST_P(EightBitPng, GivesLibpngsLightness)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    const Case &c = GetParam();
    // The seed follows from the size alone, for example 37 * 7 + 23 = 282, so a failing case can
    // be run again with the same file.
    ASSERT_TRUE(writeRandomPng(file, c.kind, c.width, c.height, unsigned(c.width * 7 + c.height)));
    const Reading fast = readAll(file, PngReader::Fastest);
    const Reading libpng = readAll(file, PngReader::ByLibpng);
    // These two checks show that different decoders were at work. If the fast reading fell back to
    // libpng, the comparison of rows would hold libpng against itself and prove nothing.
    EXPECT_TRUE(fast.readsChunks);
    EXPECT_FALSE(libpng.readsChunks);
    ASSERT_TRUE(libpng.complete) << libpng.error.toStdString();
    ASSERT_TRUE(fast.complete) << fast.error.toStdString();
    // Compared as a plain truth value, so a mismatch does not print thousands of rows.
    EXPECT_TRUE(fast.rows == libpng.rows);
}

INSTANTIATE_TEST_SUITE_P(Pictures, EightBitPng, testing::ValuesIn(table()),
                         [](const testing::TestParamInfo<Case> &info) {
                             // The size has to be part of the name: table() gives the same kind
                             // and filter name to four cases, and GoogleTest demands unique names
                             // within a suite.
                             return caseName(info.param.name + "_" + std::to_string(info.param.width) + "x"
                                             + std::to_string(info.param.height));
                         });

// Files put together chunk by chunk: a grey picture 5 x 4.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Lays out length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, so an empty chunk still takes 4 + 4 + 4 = 12 bytes.
QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()));
    return bigEndian(quint32(data.size())) + typed + bigEndian(quint32(crc));
}

const int width = 5;
const int height = 4;

// The signature and an IHDR of 4 + 4 + 5 = 13 bytes: depth 8, grey, and zero for compression,
// filter method and interlacing. The lengths are passed explicitly because a zero byte would
// otherwise end the literal early.
QByteArray head()
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8)
           + chunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray("\x08\x00\x00\x00\x00", 5));
}

// Each row led by its filter, the first of them given.
QByteArray rows(int count, char firstFilter = 4)
{
    QByteArray data;
    for (int y = 0; y < count; ++y) {
        // With the default the four rows use filters 4, 1, 2 and 3: Paeth, Sub, Up and Average.
        // Passing 5 gives the first row a filter that PNG does not define. The bytes appended
        // after it are taken as already filtered, so the picture is whatever undoing the filters
        // makes of them.
        data.append(y == 0 ? firstFilter : char(y % 5));
        for (int x = 0; x < width; ++x)
            data.append(char(y * 40 + x * 13));
    }
    return data;
}

QByteArray deflated(const QByteArray &data)
{
    // compressBound gives the largest size the stream can take. compress2 then puts the real size
    // into the same variable, and the buffer is cut down to it.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray stream(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(stream.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
              uLong(data.size()), 9);
    stream.resize(int(size));
    return stream;
}

const QByteArray end = chunk("IEND", {});

// The stream in image data chunks of a few bytes each, with empty ones between.
QByteArray inPieces(const QByteArray &stream)
{
    QByteArray chunks;
    // A stream of 7 bytes becomes pieces of 3, 3 and 1, since mid() stops at the end, each
    // followed by an empty chunk. PNG treats consecutive IDAT chunks as one stream, so the cuts
    // must not matter.
    for (int at = 0; at < stream.size(); at += 3)
        chunks += chunk("IDAT", stream.mid(at, 3)) + chunk("IDAT", {});
    return chunks;
}

struct DamageCase
{
    const char *name;
    QByteArray file;
    // The verdict expected of both readers. The wording is not listed here: libpng's own message
    // is the reference.
    bool readable;
};

void PrintTo(const DamageCase &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<DamageCase> damages()
{
    const QByteArray good = head() + chunk("IDAT", deflated(rows(height))) + end;
    QByteArray flipped = good;
    // The data starts 4 bytes after the type's first letter, so this changes the fifth data byte.
    // The CRC stays as it was and no longer matches.
    flipped[good.indexOf("IDAT") + 8] = char(flipped.at(good.indexOf("IDAT") + 8) ^ 0x10);
    QByteArray wrongCheck = deflated(rows(height));
    // The last byte belongs to the checksum that closes a zlib stream. chunk() computes its CRC
    // afterwards over the changed bytes, so the chunk itself is in order and the stream's check
    // value is the one thing wrong.
    wrongCheck[wrongCheck.size() - 1] = char(wrongCheck.at(wrongCheck.size() - 1) ^ 1);
    const QByteArray second = deflated(rows(height));
    // Each entry departs from the whole file in one place. CutBeforeTheEnd leaves 6 of the 12
    // bytes of IEND, NotDeflate has a valid zlib header followed by a reserved block type, and
    // LengthOutOfRange declares one more than the 2^31 - 1 that PNG allows. A capital first
    // letter, as in ABCD, marks a chunk as critical.
    return {
        {"Whole", good, true},
        {"InPieces", head() + inPieces(deflated(rows(height))) + end, true},
        {"AncillaryAfterWithBadCrc",
         head() + chunk("IDAT", deflated(rows(height))) + QByteArray("\0\0\0\1tEXtx\0\0\0\0", 13) + end, true},
        {"MoreRowsThanDeclared", head() + chunk("IDAT", deflated(rows(height + 3))) + end, true},
        {"ImageDataAfterTheStream", head() + chunk("IDAT", second) + chunk("IDAT", second) + end, true},
        {"CutInImageData", good.left(good.indexOf("IDAT") + 12), false},
        {"CutBeforeTheEnd", good.left(good.size() - 6), false},
        {"NoEnd", head() + chunk("IDAT", deflated(rows(height))), false},
        {"ImageDataCrc", flipped, false},
        {"FilterFive", head() + chunk("IDAT", deflated(rows(height, 5))) + end, false},
        {"WrongCheckValue", head() + chunk("IDAT", wrongCheck) + end, false},
        {"FewerRows", head() + chunk("IDAT", deflated(rows(height - 1))) + end, false},
        {"NotDeflate", head() + chunk("IDAT", QByteArray("\x78\x01\xff\xff\xff\xff", 6)) + end, false},
        {"LengthOutOfRange",
         head() + chunk("IDAT", second.left(4)) + bigEndian(0x80000000u) + "IDAT" + second.mid(4) + end, false},
        {"UnknownCriticalAfter", head() + chunk("IDAT", second) + chunk("ABCD", "x") + end, true},
        {"HeaderAfter", head() + chunk("IDAT", second) + chunk("IHDR", QByteArray(13, '\1')) + end, false},
    };
}

class BuiltPng : public testing::TestWithParam<DamageCase>
{
};

TEST_P(BuiltPng, GetsLibpngsVerdictInItsWords)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("picture.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(GetParam().file), GetParam().file.size());
    // Closing writes out what is buffered, before the readers open the file by name.
    file.close();
    const Reading fast = readAll(file.fileName(), PngReader::Fastest);
    const Reading libpng = readAll(file.fileName(), PngReader::ByLibpng);
    // Expected of the damaged files too: in all of them the damage lies behind the header, so
    // opening and begin have to succeed first.
    EXPECT_TRUE(fast.readsChunks);
    EXPECT_EQ(libpng.complete, GetParam().readable) << libpng.error.toStdString();
    EXPECT_EQ(fast.complete, GetParam().readable) << fast.error.toStdString();
    EXPECT_EQ(fast.error.toStdString(), libpng.error.toStdString());
    // For damaged files the rows are left out, as nothing here requires both readers to stop at
    // the same row.
    if (GetParam().readable) {
        EXPECT_TRUE(fast.rows == libpng.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BuiltPng, testing::ValuesIn(damages()),
                         [](const testing::TestParamInfo<DamageCase> &info) { return caseName(info.param.name); });

} // namespace
