/*
 * Identifies a file by device and inode through stat, which follows symbolic links; any stat
 * failure, not just absence, gives nothing.
 */
#include "common/file_identity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> fileIdentity(const QString &path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

Qt::CaseSensitivity fileNameCase() {
    return Qt::CaseSensitive;
}
