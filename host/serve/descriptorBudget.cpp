#include "descriptorBudget.h"
#include "support/messageWords.h"

#include <QtCore/QDir>

#include <climits>
#include <sys/resource.h>

namespace velkora {

namespace {

const int perConnection = 2;
// Drawing a job reads its file, writes a PNG and opens fonts; the log and the toolkit
// may open a few more.
const int reserved = 32;

int openDescriptors()
{
    // The listing holds one descriptor of its own while it runs.
    const int listed = QDir(QStringLiteral("/proc/self/fd"))
                           .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                           .size();
    return listed > 0 ? listed - 1 : reserved;
}

} // namespace

Outcome<int> connectionsWithinDescriptorLimit(int wanted, const std::function<void(const QString &)> &log)
{
    rlimit descriptors;
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY
        || descriptors.rlim_cur > rlim_t(INT_MAX))
        return wanted;
    const long limit = long(descriptors.rlim_cur);
    const long room = (limit - openDescriptors() - reserved) / perConnection;
    if (room < 1)
        return Failure(
            ExitStatus::Serving,
            QStringLiteral("the file-handle limit of %1 (ulimit -n) leaves no room for a connection; raise it")
                .arg(limit));
    if (room >= wanted)
        return wanted;
    log(QStringLiteral("takes at most %1 at once, for the file-handle limit of %2 (ulimit -n)")
            .arg(counted(room, "connection", "connections"))
            .arg(limit));
    return int(room);
}

} // namespace velkora
