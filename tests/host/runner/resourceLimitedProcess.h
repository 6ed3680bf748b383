#ifndef VELKORA_TESTS_RESOURCELIMITEDPROCESS_H
#define VELKORA_TESTS_RESOURCELIMITEDPROCESS_H

// velkora-print as a shell starts it after a ulimit of any kind: `ulimit -f`
// (RLIMIT_FSIZE) or `ulimit -n` (RLIMIT_NOFILE), say.

#include "velkoraPrintProcess.h"

#include <sys/resource.h>

class ResourceLimitedProcess : public VelkoraPrintProcess
{
public:
    ResourceLimitedProcess(const QStringList &arguments, int resource, rlim_t limit,
                           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

protected:
    void setupChildProcess() override;

private:
    const int resource;
    const rlim_t limit;
};

#endif
