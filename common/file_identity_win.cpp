#include "common/file_identity.h"

#include <QDir>

#include <windows.h>

std::optional<FileIdentity> fileIdentity(const QString &path) {
    if (path.isEmpty())
        return std::nullopt;
    // Opened for no access at all, so a file another program holds is still known; a folder
    // needs the backup-semantics flag to be opened.
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    return FileIdentity{quint64(info.dwVolumeSerialNumber),
                        (quint64(info.nFileIndexHigh) << 32) | quint64(info.nFileIndexLow)};
}

Qt::CaseSensitivity fileNameCase() {
    return Qt::CaseInsensitive;
}
