#include "jobShape.h"

#include "jobReader.h"

namespace {

int setBits(unsigned char byte)
{
    int count = 0;
    for (int bit = 0; bit < 8; ++bit)
        count += (byte >> bit) & 1;
    return count;
}

} // namespace

JobShape jobShape(const QByteArray &job)
{
    const velkora::DecodedJob decoded = velkora::decodeJob(job);
    JobShape shape;
    shape.warnings = decoded.warnings.size();
    for (const velkora::PaperItem &item : decoded.items) {
        if (item.kind == velkora::PaperItem::Feed) {
            ++shape.lineBreaks;
        } else if (item.kind == velkora::PaperItem::DotLine) {
            ++shape.dotLines;
            for (int i = 0; i < item.dots.size(); ++i)
                (i < item.dots.size() / 2 ? shape.inkLeft : shape.inkRight) += setBits(uchar(item.dots.at(i)));
        } else {
            ++shape.otherItems;
        }
    }
    return shape;
}
