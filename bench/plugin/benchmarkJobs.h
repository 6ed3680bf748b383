#ifndef VELKORA_BENCH_BENCHMARKJOBS_H
#define VELKORA_BENCH_BENCHMARKJOBS_H

// The pictures and lines the plug-in's benchmarks print, and the least work any
// implementation must do for the same jobs: the floors the entries are held against.

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QTextCodec>
#include <QtCore/QVector>
#include <QtGui/QImage>

#include <random>

namespace benchjobs {

const int pictureWidth = 576;
const int commandSize = 76;

inline QImage picture(int rows)
{
    QImage picture(pictureWidth, rows, QImage::Format_Mono);
    std::mt19937 random(rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < picture.bytesPerLine(); ++x)
            picture.scanLine(y)[x] = uchar(random());
    return picture;
}

inline QStringList lines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(
            QString::fromUtf16(u"\u5546\u54C1 %1 \u4E2D\u6587 x %2 = %3.50 RMB").arg(i).arg(i % 7 + 1).arg(i % 100));
    return lines;
}

// The bytes the image floor copies its commands from, already in place.
inline QByteArray floorCommands(int rows)
{
    return QByteArray(rows * commandSize, '\x1B');
}

// The image floor: the previous chunks replaced by as many new 76-byte chunks, copied
// from bytes already in place, and the feed.
inline void imageFloor(const QByteArray &commands, int rows, QVector<QByteArray> &sendList)
{
    sendList = QVector<QByteArray>();
    sendList.reserve(rows + 8);
    for (int r = 0; r < rows; ++r)
        sendList.append(QByteArray(commands.constData() + r * commandSize, commandSize));
    const QByteArray lineBreak("\r\n");
    for (int i = 0; i < 8; ++i)
        sendList.append(lineBreak);
}

// The text floor: one codec lookup and one encoding per line, the chunks kept.
inline QVector<QByteArray> textFloor(const QStringList &lines)
{
    QVector<QByteArray> chunks;
    chunks.reserve(lines.size());
    for (const QString &line : lines)
        chunks.append(QTextCodec::codecForName("GBK")->fromUnicode(line));
    return chunks;
}

} // namespace benchjobs

#endif
