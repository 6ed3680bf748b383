#include "warningLines.h"
#include "support/messageWords.h"

#include <QtCore/QTextStream>

#include <cstdio>

namespace velkora {

void WarningLines::add(const DecodeWarning &warning)
{
    if (++count <= shown)
        QTextStream(stderr) << job << ": offset " << warning.offset << ": " << warning.message << '\n';
}

void WarningLines::finish() const
{
    if (count > shown)
        QTextStream(stderr) << job << ": " << counted(count - shown, "more warning", "more warnings") << " not shown, "
                            << count << " in all\n";
}

} // namespace velkora
