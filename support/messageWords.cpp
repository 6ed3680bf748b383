#include "messageWords.h"

namespace velkora {

namespace {

QString hex(ushort code, int digits)
{
    return QString::number(code, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString counted(qint64 count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString withoutFullStop(const QString &sentence)
{
    return sentence.endsWith(QLatin1Char('.')) ? sentence.chopped(1) : sentence;
}

QString escapedControls(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code == '\n')
            shown += QStringLiteral("\\n");
        else if (code == '\r')
            shown += QStringLiteral("\\r");
        else if (code == '\t')
            shown += QStringLiteral("\\t");
        else if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            shown += QStringLiteral("\\x") + hex(code, 2);
        else if (code == 0x2028 || code == 0x2029)
            shown += QStringLiteral("\\u{%1}").arg(hex(code, 4));
        else
            shown += c;
    }
    return shown;
}

} // namespace velkora
