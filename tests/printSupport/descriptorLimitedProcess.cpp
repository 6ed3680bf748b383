#include "descriptorLimitedProcess.h"

DescriptorLimitedProcess::DescriptorLimitedProcess(const QStringList &arguments, rlim_t limit,
                                                   const QProcessEnvironment &environment)
    : VelkoraPrintProcess(arguments, environment)
    , limit(limit)
{
}

void DescriptorLimitedProcess::setupChildProcess()
{
    const rlimit descriptors = {limit, limit};
    setrlimit(RLIMIT_NOFILE, &descriptors);
}
