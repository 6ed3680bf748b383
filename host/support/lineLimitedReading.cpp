#include "lineLimitedReading.h"

#include <limits>

namespace velkora {

namespace {

const int pieceBytes = 64 * 1024;
// What one byte array can hold, with room for its header.
const int mostBytes = std::numeric_limits<int>::max() - pieceBytes - 1024;

Failure lineTooLong(const QString &name, qint64 line, int maxLineBytes)
{
    return Failure(ExitStatus::Input, QStringLiteral("%1, line %2: longer than %3 bytes; --max-line-bytes sets the limit")
                                          .arg(name)
                                          .arg(line)
                                          .arg(maxLineBytes));
}

} // namespace

Outcome<QByteArray> readWithLineLimit(QIODevice &input, const QString &name, int maxLineBytes)
{
    QByteArray bytes;
    qint64 line = 1;
    int lineStart = 0;
    for (;;) {
        const int before = bytes.size();
        if (before > mostBytes)
            return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: more than %2 bytes of text").arg(name).arg(mostBytes));
        bytes.resize(before + pieceBytes);
        const qint64 got = input.read(bytes.data() + before, pieceBytes);
        bytes.resize(before + int(qMax<qint64>(got, 0)));
        if (got < 0)
            return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(name, input.errorString()));
        for (int end = bytes.indexOf('\n', before); end >= 0; end = bytes.indexOf('\n', end + 1)) {
            if (end - lineStart > maxLineBytes)
                return lineTooLong(name, line, maxLineBytes);
            ++line;
            lineStart = end + 1;
        }
        if (bytes.size() - lineStart > maxLineBytes)
            return lineTooLong(name, line, maxLineBytes);
        if (got == 0)
            return bytes;
    }
}

} // namespace velkora
