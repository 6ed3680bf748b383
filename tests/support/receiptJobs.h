#ifndef VELKORA_TESTS_RECEIPTJOBS_H
#define VELKORA_TESTS_RECEIPTJOBS_H

// Jobs long enough to take several bands of a drawing, and the comparison of a band
// with the whole picture's rows.

#include "rasterCommands.h"

#include <QtCore/QByteArray>
#include <QtCore/QTextCodec>
#include <QtGui/QImage>

#include <cstring>

namespace receiptJobs {

// A raster row whose dots differ with seed.
inline QByteArray rasterRow(int seed)
{
    QByteArray data;
    for (int i = 0; i < rasterCommands::dataBytes; ++i)
        data += char((seed * 37 + i * 11) % 256);
    return rasterCommands::command(data);
}

inline QByteArray gbk(const char *utf8)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(utf8));
}

// A receipt's text, raster rows, feeds and damage, taller than a band at every scale.
inline QByteArray tallJob(int receipts)
{
    QByteArray job;
    for (int i = 0; i < receipts; ++i) {
        job += gbk("维尔科拉商店  VELKORA SHOP") + "\r\n";
        job += gbk("绿茶 Green tea   2 x 12.00   24.00 ") + QByteArray::number(i) + "\r\n\r\n";
        for (int row = 0; row < 30; ++row)
            job += rasterRow(i + row);
        job += QByteArray(60, 'W') + gbk("中") + "\r\n";
        job += "\x1B@\x01" + gbk("找零") + "\r\n";
    }
    return job;
}

// Rows of picture that differ from the whole picture's rows from top on.
inline int rowsUnlike(const QImage &whole, const QImage &band, qint64 top, int rows)
{
    int unlike = 0;
    for (int y = 0; y < rows; ++y)
        unlike += std::memcmp(whole.constScanLine(int(top) + y), band.constScanLine(y), size_t(whole.width())) != 0;
    return unlike;
}

} // namespace receiptJobs

#endif
