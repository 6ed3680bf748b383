#include "inputSpool.h"

#include "systemError.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>

#include <windows.h>

namespace velkora {

namespace {

// Reads and writes of up to this much at a time: the system's calls take 32-bit sizes.
const qint64 largestCall = 1 << 30;

// How many names are tried before the folder counts as unusable.
const int nameAttempts = 16;

} // namespace

Failure InputSpool::failure(const QString &doing) const
{
    return Failure(ExitStatus::Output, QStringLiteral("cannot %1 a temporary file in %2: %3")
                                           .arg(doing, QDir::toNativeSeparators(folder), lastSystemError()));
}

// Named, since Windows makes no unnamed files, and shared for reading: the picture
// readers open it again by its name, which a file deleted on its close would refuse
// them (they do not share deletion). Only a program killed outright leaves it behind.
Outcome<Done> InputSpool::create()
{
    folder = QDir::tempPath();
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString name = QDir(folder).filePath(QStringLiteral("velkora-print-%1.tmp")
                                                       .arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                            QLatin1Char('0')));
        const QString native = QDir::toNativeSeparators(name);
        file.reset(CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr));
        if (file.isValid()) {
            fileName = native;
            return done;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return failure(QStringLiteral("make"));
}

InputSpool::~InputSpool()
{
    if (!file.isValid())
        return;
    file.reset();
    DeleteFileW(reinterpret_cast<const wchar_t *>(fileName.utf16()));
}

Outcome<Done> InputSpool::append(const char *data, qint64 size)
{
    if (!file.isValid()) {
        const Outcome<Done> created = create();
        if (created.failed())
            return created;
    }
    for (qint64 left = size; left > 0;) {
        OVERLAPPED at = {};
        const qint64 offset = length + (size - left);
        at.Offset = DWORD(offset & 0xffffffff);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD written = 0;
        if (!WriteFile(file.get(), data + (size - left), DWORD(qMin(left, largestCall)), &written, &at))
            return failure(QStringLiteral("write"));
        left -= written;
    }
    length += size;
    return done;
}

Outcome<qint64> InputSpool::read(qint64 offset, char *data, qint64 size) const
{
    qint64 got = 0;
    while (got < size && offset + got < length) {
        OVERLAPPED at = {};
        at.Offset = DWORD((offset + got) & 0xffffffff);
        at.OffsetHigh = DWORD((offset + got) >> 32);
        DWORD taken = 0;
        if (!ReadFile(file.get(), data + got, DWORD(qMin(size - got, largestCall)), &taken, &at))
            return failure(QStringLiteral("read"));
        // The file is ours alone: it cannot have shrunk.
        if (taken == 0) {
            SetLastError(ERROR_HANDLE_EOF);
            return failure(QStringLiteral("read"));
        }
        got += taken;
    }
    return got;
}

QString InputSpool::path() const
{
    return file.isValid() ? fileName : QString();
}

} // namespace velkora
