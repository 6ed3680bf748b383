#include "textInput.h"

#include "support/lineLimitedReading.h"
#include "support/standardStreams.h"

#include <QtCore/QFile>
#include <QtCore/QTextCodec>

#include <memory>

namespace velkora {

namespace {

// Read in pieces, each line held to maxLineBytes.
Outcome<QByteArray> readWhole(const QString &file, int maxLineBytes)
{
    QFile input(file == standardStreamName ? QString() : file);
    if (!openInput(input, file))
        return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(inputName(file), input.errorString()));
    return readWithLineLimit(input, inputName(file), maxLineBytes);
}

// Only asked once a decode has failed: feeds the bytes one at a time until the
// decoder first stumbles, and counts the line breaks it has given out by then.
int firstInvalidLine(const QTextCodec &codec, const QByteArray &bytes)
{
    const std::unique_ptr<QTextDecoder> decoder(codec.makeDecoder());
    int line = 1;
    for (int i = 0; i < bytes.size() && !decoder->hasFailure(); ++i)
        line += decoder->toUnicode(bytes.constData() + i, 1).count(QLatin1Char('\n'));
    return line;
}

} // namespace

Outcome<QStringList> readTextLines(const QStringList &files, const QByteArray &encoding, int maxLineBytes)
{
    const QTextCodec *codec = QTextCodec::codecForName(encoding);
    if (!codec)
        return Failure(ExitStatus::Usage, QStringLiteral("unknown text encoding %1").arg(QString::fromLatin1(encoding)));

    QStringList lines;
    for (const QString &file : files.isEmpty() ? QStringList(standardStreamName) : files) {
        const Outcome<QByteArray> bytes = readWhole(file, maxLineBytes);
        if (bytes.failed())
            return bytes.failure();

        QTextCodec::ConverterState state;
        QString text = codec->toUnicode(bytes.value().constData(), bytes.value().size(), &state);
        // A sequence cut off by the end of the file is left pending, not counted as invalid.
        if (state.invalidChars > 0 || state.remainingChars > 0)
            return Failure(ExitStatus::Input, QStringLiteral("%1, line %2: not valid %3 text")
                                                  .arg(inputName(file))
                                                  .arg(firstInvalidLine(*codec, bytes.value()))
                                                  .arg(QString::fromLatin1(codec->name())));
        if (text.isEmpty())
            continue;
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        for (QString &line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            lines.append(line);
        }
    }
    return lines;
}

} // namespace velkora
