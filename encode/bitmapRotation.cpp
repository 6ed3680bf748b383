#include "bitmapRotation.h"

#include <QtCore/QtGlobal>

#include <array>
#include <climits>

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
    QByteArray turned(size, '\0');
    const uchar *from = reinterpret_cast<const uchar *>(source.constData()) + present;
    uchar *to = reinterpret_cast<uchar *>(turned.data()) + (size - present);
    for (int m = 0; m < present; ++m)
        to[m] = reversedBits[*--from];
    return turned;
}

} // namespace velkora
