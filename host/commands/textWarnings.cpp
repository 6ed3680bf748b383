#include "textWarnings.h"
#include "support/messageWords.h"
#include "support/standardStreams.h"

namespace velkora {

void TextWarnings::warn(const QString &message)
{
    ++count;
    if (count <= shown)
        writeMessageLine(message);
}

void TextWarnings::finish()
{
    if (count > shown)
        writeMessageLine(QStringLiteral("and %1").arg(counted(count - shown, "more warning", "more warnings")));
    count = 0;
}

} // namespace velkora
