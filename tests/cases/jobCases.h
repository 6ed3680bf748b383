#ifndef VELKORA_TESTS_JOBCASES_H
#define VELKORA_TESTS_JOBCASES_H

// The text and image jobs every host test runs through the plug-in, on Linux and under
// Wine alike, so both platforms are held to one expectation. Pure data; jobCaseData.h
// turns it into toolkit objects. Bytes are written in hex.

#include <string>
#include <vector>

namespace jobcases {

struct TextCase
{
    const char *name;
    std::vector<std::u16string> lines;
    std::vector<std::string> chunks; // the whole send list the lines give, in order
};

// A Format_Mono image of imageWidth x imageHeight pixels (none when either is 0: a null
// image), every byte set to fill, then scanLines[y] written at the start of line y.
struct ImageCase
{
    const char *name;
    int imageWidth;
    int imageHeight;
    unsigned char fill;
    std::vector<std::string> scanLines;
    int rows;
    int width;
    // One entry a raster row command, in send order: the end of its 72-byte data area;
    // the bytes before it are 0x00. The eight line breaks that follow are implied.
    std::vector<std::string> dataTails;
};

inline const std::vector<TextCase> &textCases()
{
    static const std::vector<TextCase> cases = {
        {"no lines", {}, {}},
        {"ascii", {u"OK"}, {"4F4B", "0D0A"}},
        {"chinese", {u"\u4E2D"}, {"D6D0", "0D0A"}},
        {"empty line", {u""}, {"", "0D0A"}},
        {"ascii then empty", {u"OK", u""}, {"4F4B", "0D0A", "", "0D0A"}},
        {"mixed", {u"\u4E2D\u6587 Text 123"}, {"D6D0CEC4205465787420313233", "0D0A"}},
        {"cut at U+0000", {std::u16string(u"AB\0CD", 5)}, {"4142", "0D0A"}},
        {"begins with U+0000", {std::u16string(u"\0AB", 3)}, {"", "0D0A"}},
        {"CR and LF inside a line", {u"A\rB\nC"}, {"410D420A43", "0D0A"}},
        {"three lines", {u"1", u"\u4E2D", u"2"}, {"31", "0D0A", "D6D0", "0D0A", "32", "0D0A"}},
    };
    return cases;
}

inline const std::vector<ImageCase> &imageCases()
{
    static const std::string zeros72(144, '0');
    static const std::vector<ImageCase> cases = {
        {"rows 0", 0, 0, 0x00, {}, 0, 576, {}},
        {"rows negative", 16, 2, 0x00, {"0102", "0380"}, -3, 16, {}},
        {"one byte", 8, 1, 0x00, {"01"}, 1, 8, {"7F"}},
        {"two rows of two bytes", 16, 2, 0x00, {"0102", "0380"}, 2, 16, {"FE3F", "BF7F"}},
        {"width 12 reads one byte", 16, 1, 0x00, {"0FF0"}, 1, 12, {"0F"}},
        {"width 0", 0, 0, 0x00, {}, 2, 0, {"", ""}},
        {"width 7", 0, 0, 0x00, {}, 2, 7, {"", ""}},
        {"width -1", 0, 0, 0x00, {}, 2, -1, {"", ""}},
        {"width -7", 0, 0, 0x00, {}, 2, -7, {"", ""}},
        {"width -8", 0, 0, 0x00, {}, 2, -8, {"", ""}},
        {"width -100", 16, 2, 0x00, {"0102", "0380"}, 2, -100, {"", ""}},
        {"width 576", 576, 1, 0x00, {zeros72}, 1, 576, {std::string(144, 'F')}},
        {"width 583", 576, 1, 0x00, {zeros72}, 1, 583, {std::string(144, 'F')}},
        {"width 600 sends the last 72 bytes",
         600,
         1,
         0x00,
         {"000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
          "202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F"
          "404142434445464748494A"},
         1,
         600,
         {"AD6DED1D9D5DDD3DBD7DFD038343C323A363E3139353D333B373F30B8B4BCB2BAB6BEB1B9B5BD"
          "B3BBB7BFB078747C727A767E7179757D737B777F70F8F4FCF2FAF6FEF1F9F5FDF3F"}},
        {"rows and width below the image's", 32, 4, 0x5A, {"01", "02", "03", "04"}, 2, 8, {"BF", "7F"}},
        // The host names more than the image holds: what is missing prints as blank paper.
        {"null image", 0, 0, 0x00, {}, 2, 16, {"", ""}},
        {"rows beyond the image", 8, 1, 0x00, {"01"}, 3, 8, {"", "", "7F"}},
        {"width beyond the scan line", 8, 1, 0x00, {"01"}, 1, 64, {"00000000FFFFFF7F"}},
    };
    return cases;
}

} // namespace jobcases

#endif
