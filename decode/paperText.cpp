#include "paperText.h"

namespace velkora {

QString paperText(const PaperItems &items)
{
    QString text;
    for (const PaperItem &item : items) {
        if (item.kind == PaperItem::TextLine)
            text += item.text;
        if (item.kind == PaperItem::TextLine || item.kind == PaperItem::Feed)
            text += QLatin1Char('\n');
    }
    return text;
}

} // namespace velkora
