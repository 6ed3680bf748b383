#ifndef VELKORA_TESTS_FILESIZELIMITEDPROCESS_H
#define VELKORA_TESTS_FILESIZELIMITEDPROCESS_H

// velkora-print as a shell starts it after `ulimit -f`: no file it writes grows past
// the limit.

#include "velkoraPrintProcess.h"

#include <sys/resource.h>

class FileSizeLimitedProcess : public VelkoraPrintProcess
{
public:
    FileSizeLimitedProcess(const QStringList &arguments, rlim_t limitBytes,
                           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

protected:
    void setupChildProcess() override;

private:
    const rlim_t limit;
};

#endif
