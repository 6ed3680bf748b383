/*
 * A single counter links the calls: warn() raises it, and finish() reports the excess over the
 * limit.
 */
#include "textWarnings.h"
#include "messageWords.h"
#include "standardStreams.h"

namespace velkora {

TextWarnings::TextWarnings(const QString &linePrefix) : prefix(linePrefix)
{
}

void TextWarnings::writeLine(const QString &line) const
{
    writeMessageLine(prefix + line);
}

void TextWarnings::warn(const QString &message)
{
    ++count;
    if (count <= shown)
        writeLine(message);
}

void TextWarnings::finish()
{
    // After 7 warnings 2 are left to tell; after exactly 5, none.
    if (count > shown)
        writeLine(QStringLiteral("and %1").arg(counted(count - shown, "more warning", "more warnings")));
    // Lets the next text show its own first warnings.
    count = 0;
}

} // namespace velkora
