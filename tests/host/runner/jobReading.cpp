#include "jobReading.h"

#include "rasterCommands.h"

using namespace rasterCommands;

QStringList printedLines(const QByteArray &job)
{
    const QByteArray feed = paperFeed();
    if (!job.endsWith(feed) || (job.size() - feed.size()) % commandBytes != 0)
        return {};
    QStringList lines;
    for (int at = 0; at < job.size() - feed.size(); at += commandBytes) {
        if (job.mid(at, head().size()) != head())
            return {};
        // The printer feeds the paper out as it prints, so the first command's
        // line is the bottom one and each line is laid down end first.
        QString line(lineDots, QLatin1Char('.'));
        const QByteArray data = job.mid(at + head().size(), dataBytes);
        for (int dot = 0; dot < lineDots; ++dot) {
            const int fromEnd = lineDots - 1 - dot;
            if (uchar(data.at(fromEnd / 8)) & (0x80 >> (fromEnd % 8)))
                line[dot] = QLatin1Char('#');
        }
        lines.prepend(line);
    }
    return lines;
}

double darkShare(const QStringList &lines)
{
    qint64 dark = 0;
    qint64 all = 0;
    for (const QString &line : lines) {
        dark += line.count(QLatin1Char('#'));
        all += line.size();
    }
    return all ? double(dark) / double(all) : 0.0;
}
