#include "fileIdentity.h"

#include "uniqueFd.h"

#include <QtCore/QDir>

#include <io.h>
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

// Windows keeps no change time of its own apart from the last write's: that one counts twice.
std::optional<FileState> regularFileState(int descriptor)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    const std::optional<FileIdentity> identity = identityOf(handle);
    BY_HANDLE_FILE_INFORMATION info;
    if (!identity || !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    const qint64 written = (qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    return FileState{*identity, (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow, written, written};
}

std::optional<FileIdentity> regularFileIdentity(StandardStream stream)
{
    return identityOf(GetStdHandle(stream == StandardStream::input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

} // namespace velkora
