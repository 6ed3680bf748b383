#include "textWarnings.h"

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
        writeLine(QStringLiteral("and %1 more warnings").arg(count - shown));
    count = 0;
}

} // namespace velkora
