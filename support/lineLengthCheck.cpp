#include "lineLengthCheck.h"
#include "messageWords.h"

#include <cstring>

namespace velkora {

LineLengthCheck::LineLengthCheck(const QString &inputName, int maxBytes) : name(inputName), maxLineBytes(maxBytes)
{
}

Outcome<Done> LineLengthCheck::check(const char *piece, qint64 size)
{
    const char *end = piece + size;
    for (const char *start = piece; start < end;) {
        const void *found = std::memchr(start, '\n', size_t(end - start));
        const char *lineEnd = found ? static_cast<const char *>(found) : end;
        lineBytes += lineEnd - start;
        if (lineBytes > maxLineBytes)
            return Failure(ExitStatus::Input, QLatin1String(maxLineBytesSetting),
                           {QStringLiteral("%1, line %2: longer than %3; ")
                                .arg(name)
                                .arg(line)
                                .arg(counted(maxLineBytes, "byte", "bytes")),
                            QStringLiteral(" sets the limit")});
        if (!found)
            break;
        ++line;
        lineBytes = 0;
        start = lineEnd + 1;
    }
    return done;
}

} // namespace velkora
