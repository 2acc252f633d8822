#include "common/file_sync.h"

#include <io.h>

#include <cerrno>
#include <cstring>

bool syncFile(QFileDevice &file, QString *why) {
    if (::_commit(file.handle()) == 0)
        return true;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// NTFS writes a rename to its journal before the call returns; a folder has no handle to flush.
bool syncFolder(const QString &, QString *) {
    return true;
}
