#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What makes two names one file: on Linux the device and inode, on Windows the volume and file
// index. A symbolic link leads to its target; hard links share one identity.
struct FileIdentity {
    quint64 device = 0;
    quint64 node = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The identity of what the path names now, or nothing when there is nothing there.
std::optional<FileIdentity> fileIdentity(const QString &path);

// Whether names of files differ by case alone on this system.
Qt::CaseSensitivity fileNameCase();
