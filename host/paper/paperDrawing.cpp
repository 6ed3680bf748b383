#include "paperDrawing.h"

namespace velkora {

Outcome<QImage> drawnPaper(const PaperItems &items, const PaperLook &look)
{
    PaperPicture picture = drawPaper(items, look);
    // A job too long to draw is one over a limit of the input, not a failed write.
    if (!picture.error.isEmpty())
        return Failure(ExitStatus::Input, picture.error);
    return std::move(picture.image);
}

} // namespace velkora
