#include "textWarnings.h"
#include "support/messageWords.h"

#include <cstdio>

namespace velkora {

namespace {

void writeLine(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

} // namespace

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
