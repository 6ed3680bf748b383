#include "encoders.h"

#include <array>

#if defined(__SSE2__)
#  include <emmintrin.h>
#endif

namespace velkora {

namespace {

constexpr std::array<uchar, 256> reversedBitsTable()
{
    std::array<uchar, 256> table{};
    for (int value = 0; value < 256; ++value) {
        int reversed = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (value & (1 << bit))
                reversed |= 0x80 >> bit;
        }
        table[value] = uchar(reversed);
    }
    return table;
}

// Built by the compiler: the library runs no initialiser of its own.
constexpr std::array<uchar, 256> reversedBits = reversedBitsTable();

#if defined(__SSE2__)
// Sixteen bytes of from[-16 .. -1], turned and flipped, into to[0 .. 15]. With the table
// alone the turn took a quarter of a 576-dot picture's job time.
void turnSixteenBytes(const uchar *from, uchar *to, __m128i flip)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from - 16));
    // Byte order: the four 32-bit words, then the 16-bit halves, then the bytes.
    v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    // Bit order within each byte: nibbles, then bit pairs, then neighbouring bits.
    const __m128i nibbles = _mm_set1_epi8(0x0F), pairs = _mm_set1_epi8(0x33), bits = _mm_set1_epi8(0x55);
    v = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 4), nibbles), _mm_slli_epi16(_mm_and_si128(v, nibbles), 4));
    v = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 2), pairs), _mm_slli_epi16(_mm_and_si128(v, pairs), 2));
    v = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 1), bits), _mm_slli_epi16(_mm_and_si128(v, bits), 1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_xor_si128(v, flip));
}
#endif

} // namespace

void turnBytes(const uchar *end, int count, uchar *to, uchar flip)
{
#if defined(__SSE2__)
    if (count >= 16) {
        const __m128i flips = _mm_set1_epi8(char(flip));
        for (int m = 0; m + 16 <= count; m += 16)
            turnSixteenBytes(end - m, to + m, flips);
        // The last sixteen overlap the ones before: a 72-byte row is five turns, no byte loop.
        turnSixteenBytes(end - (count - 16), to + (count - 16), flips);
        return;
    }
#endif
    for (int m = 0; m < count; ++m)
        to[m] = reversedBits[end[-1 - m]] ^ flip;
}

} // namespace velkora
