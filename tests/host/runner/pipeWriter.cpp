#include "pipeWriter.h"

#include <QtCore/QFile>

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

std::thread pipeWriter(const QString &fifo, const QByteArray &bytes)
{
    return std::thread([fifo, bytes] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int descriptor = -1;
        while (descriptor < 0 && std::chrono::steady_clock::now() < deadline) {
            descriptor = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (descriptor < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (descriptor < 0)
            return;
        ::fcntl(descriptor, F_SETFL, 0);
        for (qint64 at = 0; at < bytes.size();) {
            const ssize_t written = ::write(descriptor, bytes.constData() + at, size_t(bytes.size() - at));
            if (written <= 0)
                break;
            at += written;
        }
        ::close(descriptor);
    });
}
