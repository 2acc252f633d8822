#include "shell/desktop_trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

// The home trash of the freedesktop.org rules, when a desktop has made it.
QString homeTrash() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return {};
    const QString trash = QDir(dataHome).filePath(QStringLiteral("Trash"));
    if (!QFileInfo(trash + QStringLiteral("/files")).isDir() ||
        !QFileInfo(trash + QStringLiteral("/info")).isDir())
        return {};
    return QFileInfo(trash).canonicalFilePath();
}

} // namespace

bool moveToDesktopTrash(const QString &path) {
    const QString trash = homeTrash();
    // Qt takes a trash on the path's own volume first; only the home trash is one a desktop shows.
    if (trash.isEmpty() || QStorageInfo(path) != QStorageInfo(trash))
        return false;
    const QString original = QFileInfo(path).absoluteFilePath();
    QString moved;
    if (!QFile::moveToTrash(path, &moved))
        return false;
    const QString landed = QFileInfo(moved).absolutePath();
    if (QFileInfo(landed).canonicalFilePath().startsWith(trash + QLatin1Char('/')))
        return true;
    // Somewhere no desktop shows: put it back.
    const QFileInfo movedInfo(moved);
    QFile::remove(movedInfo.dir().filePath(QStringLiteral("../info/%1.trashinfo").arg(movedInfo.fileName())));
    QDir().rename(moved, original);
    return false;
}
