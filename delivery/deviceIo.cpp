#include "deviceIo.h"

#include "processControl.h"
#include "fileSystem.h"

#include <algorithm>

namespace velkora {

QString DescriptorWrite::reason() const
{
    return systemErrorText(error);
}

qint64 stopPoint(const ChunkRun &run, qint64 written)
{
    if (written == 0)
        return 0;
    const auto chunkEnd = std::lower_bound(run.ends.cbegin(), run.ends.cend(), written);
    return chunkEnd == run.ends.cend() ? run.bytes.size() : *chunkEnd;
}

Failure unfinishedWrite(const DescriptorWrite &outcome, const QString &timedOut, const QString &failed)
{
    if (outcome.result == DescriptorWrite::stopped)
        return stopRequest::stopped();
    const QString why = outcome.result == DescriptorWrite::timedOut ? timedOut : failed;
    if (stopRequest::signalNumber() != 0)
        return Failure(ExitStatus::Stopped, stopRequest::stopped().message() + QStringLiteral("; ") + why);
    return Failure(ExitStatus::Delivery, why);
}

} // namespace velkora
