#include "jobChunks.h"

namespace velkora {

QVector<QByteArray> jobChunks(const QByteArray &job, const PaperItems &items)
{
    QVector<QByteArray> chunks;
    chunks.reserve(items.size() + 1);
    qint64 start = 0;
    for (const PaperItem &item : items) {
        const qint64 end = qint64(item.offset) + item.size;
        if (end <= start)
            continue;
        chunks.append(job.mid(int(start), int(end - start)));
        start = end;
    }
    // Whatever no item took still goes, so that nothing of the job is lost.
    if (start < job.size())
        chunks.append(job.mid(int(start)));
    return chunks;
}

} // namespace velkora
