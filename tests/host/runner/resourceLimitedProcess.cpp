#include "resourceLimitedProcess.h"

ResourceLimitedProcess::ResourceLimitedProcess(const QStringList &arguments, int resource, rlim_t limit,
                                               const QProcessEnvironment &environment)
    : VelkoraPrintProcess(arguments, environment)
    , resource(resource)
    , limit(limit)
{
}

void ResourceLimitedProcess::setupChildProcess()
{
    const rlimit limits = {limit, limit};
    // glibc gives the resource an enum type of its own in C++.
    setrlimit(__rlimit_resource(resource), &limits);
}
