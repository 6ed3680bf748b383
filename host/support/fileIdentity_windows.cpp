#include "fileIdentity.h"

#include "uniqueFd.h"

#include <QtCore/QDir>

#include <windows.h>

namespace velkora {

namespace {

std::optional<FileIdentity> identityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK
        || !GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

// Opened for no access at all, shared with every other opener: only to ask who it is.
std::optional<FileIdentity> regularFileIdentity(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const UniqueFd file(CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return identityOf(file.get());
}

std::optional<FileIdentity> regularFileIdentity(StandardStream stream)
{
    return identityOf(GetStdHandle(stream == StandardStream::input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

} // namespace velkora
