#include "fileSizeLimitedProcess.h"

FileSizeLimitedProcess::FileSizeLimitedProcess(const QStringList &arguments, rlim_t limitBytes,
                                               const QProcessEnvironment &environment)
    : VelkoraPrintProcess(arguments, environment)
    , limit(limitBytes)
{
}

void FileSizeLimitedProcess::setupChildProcess()
{
    const rlimit fileSize = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &fileSize);
}
