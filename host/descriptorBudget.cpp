#include "descriptorBudget.h"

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
    const int listed = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size();
    return listed > 0 ? listed - 1 : reserved;
}

} // namespace

DescriptorBudget descriptorBudget()
{
    DescriptorBudget budget;
    rlimit descriptors;
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY
        || descriptors.rlim_cur > rlim_t(INT_MAX)) {
        budget.limit = INT_MAX;
        budget.connections = INT_MAX / perConnection;
        return budget;
    }
    budget.limit = long(descriptors.rlim_cur);
    budget.connections = qMax(0, int((budget.limit - openDescriptors() - reserved) / perConnection));
    return budget;
}

} // namespace velkora
