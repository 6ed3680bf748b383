#include "velkora9.h"

#include "encoders.h"

int VELKORA9_CALL Init()
{
    return 1;
}

int VELKORA9_CALL printTextData(const QStringList &lines, QVector<QByteArray> &sendList)
{
    velkora::appendTextLines(lines, sendList);
    return 1;
}

int VELKORA9_CALL GetSendBuffer(QImage &image, QVector<QByteArray> &sendList, int rows, int width)
{
    velkora::replaceWithRasterJob(image, sendList, rows, width);
    return 1;
}

// Out of line, so that the module emits and exports both forms of the constructor.
Velkora9::Velkora9()
{
}
