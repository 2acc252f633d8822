#include "shell/desktop_trash.h"

#include <QFile>

// The recycle bin of every drive is the desktop's own.
bool moveToDesktopTrash(const QString &path) {
    return QFile::moveToTrash(path);
}
