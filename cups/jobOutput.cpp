#include "jobOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velkora {

Outcome<Done> writeSendList(const QVector<QByteArray> &sendList)
{
    bool written = true;
    for (const QByteArray &chunk : sendList) {
        if (std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stdout) != size_t(chunk.size())) {
            written = false;
            break;
        }
    }
    if (std::fflush(stdout) != 0 || !written)
        return Failure(ExitStatus::Delivery, QStringLiteral("cannot write the job to standard output: %1")
                                                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return done;
}

} // namespace velkora
