// The least work a text job takes: the file read in pieces and decoded as UTF-8, its
// lines given to the module's printTextData 1,000 at a time, and every chunk written
// to a file. No checks, no warnings, no paper.
//   velkora-text-floor MODULE TEXT JOB

#include <velkora9.h>

#include <QtCore/QFile>
#include <QtCore/QLibrary>
#include <QtCore/QStringList>
#include <QtCore/QTextCodec>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: velkora-text-floor MODULE TEXT JOB\n");
        return 2;
    }
    QLibrary module(QString::fromLocal8Bit(argv[1]));
    const auto printTextData = reinterpret_cast<Velkora9PrintTextDataFunction>(module.resolve("printTextData"));
    QFile text(QString::fromLocal8Bit(argv[2]));
    QFile job(QString::fromLocal8Bit(argv[3]));
    if (!printTextData || !text.open(QIODevice::ReadOnly) || !job.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "velkora-text-floor: cannot open the module or a file\n");
        return 1;
    }
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    QStringList lines;
    QString rest;
    const auto send = [&] {
        QVector<QByteArray> sendList;
        printTextData(lines, sendList);
        for (const QByteArray &chunk : sendList)
            job.write(chunk);
        lines.clear();
    };
    for (;;) {
        const QByteArray piece = text.read(64 * 1024);
        if (piece.isEmpty())
            break;
        const QString decoded = rest + utf8->toUnicode(piece.constData(), piece.size(), &state);
        int start = 0;
        for (int end = decoded.indexOf(QLatin1Char('\n')); end >= 0;
             start = end + 1, end = decoded.indexOf(QLatin1Char('\n'), start)) {
            lines.append(decoded.mid(start, end - start));
            if (lines.size() == 1000)
                send();
        }
        rest = decoded.mid(start);
    }
    if (!rest.isEmpty())
        lines.append(rest);
    if (!lines.isEmpty())
        send();
    return job.flush() ? 0 : 1;
}
