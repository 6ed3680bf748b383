#ifndef VELKORA_TESTS_DESCRIPTORLIMITEDPROCESS_H
#define VELKORA_TESTS_DESCRIPTORLIMITEDPROCESS_H

// velkora-print as a shell starts it after `ulimit -n`: it may hold only so many files
// and sockets open at once.

#include "velkoraPrintProcess.h"

#include <sys/resource.h>

class DescriptorLimitedProcess : public VelkoraPrintProcess
{
public:
    DescriptorLimitedProcess(const QStringList &arguments, rlim_t limit,
                             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

protected:
    void setupChildProcess() override;

private:
    const rlim_t limit;
};

#endif
