#include "descriptorWriting.h"

#include "support/stopRequest.h"
#include "support/systemError.h"

namespace velkora {

QString DescriptorWrite::reason() const
{
    return systemErrorText(error);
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
