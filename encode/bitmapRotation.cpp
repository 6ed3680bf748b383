#include "bitmapRotation.h"

#include <QtCore/QtGlobal>

#include <array>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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
// Sixteen bytes of from[-16 .. -1], turned, into to[0 .. 15]. With the table alone the
// turn took a quarter of a 576-dot picture's job time.
void turnSixteenBytes(const uchar *from, uchar *to)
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
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), v);
}
#endif

} // namespace

int packedBitmapSize(int rows, int bytesPerRow)
{
    if (rows <= 0 || bytesPerRow <= 0)
        return 0;
    const qint64 size = qint64(rows) * bytesPerRow;
    if (size > INT_MAX)
        qBadAlloc();
    return int(size);
}

QByteArray rotateBitmap180(const QByteArray &source, int rows, int bytesPerRow)
{
    const int size = packedBitmapSize(rows, bytesPerRow);
    if (size == 0)
        return QByteArray();
    const int present = qMin(size, source.size());
    QByteArray turned(size, Qt::Uninitialized);
    uchar *to = reinterpret_cast<uchar *>(turned.data());
    std::memset(to, 0, size_t(size - present));
    to += size - present;
    const uchar *from = reinterpret_cast<const uchar *>(source.constData()) + present;

    int m = 0;
#if defined(__SSE2__)
    for (; m + 16 <= present; m += 16, from -= 16)
        turnSixteenBytes(from, to + m);
#endif
    for (; m < present; ++m)
        to[m] = reversedBits[*--from];
    return turned;
}

} // namespace velkora
