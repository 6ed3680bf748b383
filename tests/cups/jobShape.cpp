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

testing::AssertionResult isLeftBarJob(const QByteArray &job)
{
    const JobShape shape = jobShape(job);
    // A picture CUPS scaled to a few hundred rows with a bar of thousands of dots.
    if (shape.dotLines > 100 && shape.lineBreaks == 8 && shape.otherItems == 0 && shape.warnings == 0
        && shape.inkRight > 1000 && shape.inkLeft == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << shape.dotLines << " dot lines, " << shape.lineBreaks << " line breaks, "
                                       << shape.otherItems << " other items, " << shape.warnings << " warnings, ink "
                                       << shape.inkLeft << " left and " << shape.inkRight << " right of the middle";
}
