// Where a GBK character's bytes begin and end, as the paper's measure and the printer's
// reading of a job both take it.

#include "gbkBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each byte's place: s a character of one byte, l the lead of a wider one, i inside one.
std::string places(const QByteArray &bytes)
{
    velkora::GbkCharacters characters;
    std::string said;
    for (const char byte : bytes) {
        using Place = velkora::GbkCharacters::Place;
        const Place place = characters.next(uchar(byte));
        said += place == Place::single ? 's' : place == Place::lead ? 'l' : 'i';
    }
    return said + (characters.betweenCharacters() ? "|" : "+");
}

} // namespace

TEST(GbkBytes, ALeadByteTakesOneByteOrThreeAfterIt)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *places; // and | when the bytes end between characters, + inside one
    } cases[] = {
        {"ASCII", "Ab", "ss|"},
        {"two bytes", "\xD6\xD0", "li|"},
        {"the lowest and highest lead bytes", "\x81\x40\xFE\xFE", "lili|"},
        {"80 and FF lead nothing", "\x80\xFF", "ss|"},
        {"four bytes, a digit second", "\x81\x30\x81\x30", "liii|"},
        {"a digit second at its edges", "\x81\x39\xFE\x39\x81\x30\x81\x30", "liiiliii|"},
        {"a byte after four is its own", "\x81\x30\x81\x30\x41", "liiis|"},
        {"a lead byte last", "A\x81", "sl+"},
        {"two of four bytes", "\x81\x30", "li+"},
        {"a digit after a character of two is its own", "\xD6\xD0\x31", "lis|"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(places(c.bytes), c.places) << c.name;
}
