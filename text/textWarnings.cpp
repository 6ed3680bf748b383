#include "textWarnings.h"
#include "support/messageWords.h"

#include <cstdio>

namespace velkora {

TextWarnings::TextWarnings(const QString &linePrefix) : prefix(linePrefix)
{
}

void TextWarnings::writeLine(const QString &line) const
{
    std::fputs((prefix + line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

void TextWarnings::warn(const QString &message)
{
    ++count;
    if (count <= shown)
        writeLine(message);
}

void TextWarnings::finish()
{
    if (count > shown)
        writeLine(QStringLiteral("and %1").arg(counted(count - shown, "more warning", "more warnings")));
    count = 0;
}

} // namespace velkora
