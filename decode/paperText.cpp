#include "paperText.h"

namespace velkora {

QString paperText(const PaperItems &items)
{
    QString text;
    for (const PaperItem &item : items)
        text += paperTextOf(item);
    return text;
}

QString paperTextOf(const PaperItem &item)
{
    if (item.kind == PaperItem::TextLine)
        return item.text + QLatin1Char('\n');
    if (item.kind == PaperItem::Feed)
        return QStringLiteral("\n");
    return QString();
}

} // namespace velkora
