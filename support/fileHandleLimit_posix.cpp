/*
 * Reads the soft limit on open descriptors and counts those open now from the process's own folder
 * under /proc.
 */
#include "fileHandleLimit.h"

#include <QtCore/QDir>

#include <climits>

#include <sys/resource.h>

namespace velkora {

namespace {

int openDescriptors()
{
    // The listing holds one descriptor of its own while it runs.
    const int listed = QDir(QStringLiteral("/proc/self/fd"))
                           .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                           .size();
    // A listing that worked shows at least its own descriptor, so an empty one means no answer: 5
    // entries give 4, none gives -1.
    return listed > 0 ? listed - 1 : -1;
}

} // namespace

std::optional<FileHandleCount> fileHandleCount()
{
    rlimit descriptors;
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY
        || descriptors.rlim_cur > rlim_t(INT_MAX))
        return std::nullopt;
    return FileHandleCount{long(descriptors.rlim_cur), openDescriptors()};
}

} // namespace velkora
