#include "descriptorBudget.h"

#include "support/fileHandleLimit.h"

namespace velkora {

namespace {

const int perConnection = 2;
// Drawing a job reads its file, writes a PNG and opens fonts; the log and the toolkit
// may open a few more.
const int reserved = 32;

} // namespace

Outcome<int> connectionsWithinDescriptorLimit(int wanted, const std::function<void(const QString &)> &log)
{
    const std::optional<FileHandleCount> handles = fileHandleCount();
    if (!handles)
        return wanted;
    const long limit = handles->limit;
    const int open = handles->open >= 0 ? handles->open : reserved;
    const long room = (limit - open - reserved) / perConnection;
    if (room < 1)
        return Failure(
            ExitStatus::Serving,
            QStringLiteral("the file-handle limit of %1 (ulimit -n) leaves no room for a connection; raise it")
                .arg(limit));
    if (room >= wanted)
        return wanted;
    log(QStringLiteral("takes at most %1 connections at once, for the file-handle limit of %2 (ulimit -n)")
            .arg(room)
            .arg(limit));
    return int(room);
}

} // namespace velkora
