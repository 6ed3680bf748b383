#include "encoders.h"

#include <climits>
#include <cstring>

namespace velkora {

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
    turnBytes(reinterpret_cast<const uchar *>(source.constData()) + present, present, to + (size - present), 0);
    return turned;
}

} // namespace velkora
