/*
 * Renames, copies, trashes and deletes whole folders named relative to a parent directory. Each
 * public function reports failure as false plus a text in error, which may be null. Copying works
 * in a hidden folder beside the target and ends with a rename, so an unfinished copy does not show
 * under the requested name.
 */
#include "shell/config_folders.h"

#include "shell/desktop_trash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace config_folders {

namespace {

bool fail(QString *error, const QString &why) {
    if (error)
        *error = why;
    return false;
}

QString shown(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// Creates the folder to itself, so it must not exist yet while its parent must. Stops at the first
// failure and leaves what is already copied for the caller to remove.
bool copyTree(const QString &from, const QString &to, QString *error) {
    if (!QDir().mkdir(to))
        return fail(error, QStringLiteral("Cannot create %1").arg(shown(to)));
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        // Links and special files are not part of a configuration; copying them could reach
        // outside it or hang on a FIFO.
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!QDir().mkdir(target))
                return fail(error, QStringLiteral("Cannot create %1").arg(shown(target)));
        } else if (info.isFile()) {
            // The sizes are compared too, so a copy that came out short counts as failed even if
            // copy reported success.
            if (!QFile::copy(path, target) || QFileInfo(target).size() != info.size())
                return fail(error, QStringLiteral("Cannot copy %1").arg(shown(path)));
        }
    }
    return true;
}

} // namespace

bool rename(const QString &projectsDir, const QString &from, const QString &to, QString *error) {
    QDir projects(projectsDir);
    if (!projects.rename(from, to))
        return fail(error, QStringLiteral("Cannot rename %1 to %2").arg(shown(projects.filePath(from)), to));
    return true;
}

bool duplicate(const QString &projectsDir, const QString &from, const QString &to, QString *error) {
    QDir projects(projectsDir);
    // For to = "Pump" the work folder is ".Pump.sw-new" in the same directory.
    const QString building = projects.filePath(QLatin1Char('.') + to + QStringLiteral(".sw-new"));
    // A leftover of an interrupted run would make the mkdir in copyTree fail.
    QDir(building).removeRecursively();
    if (copyTree(projects.filePath(from), building, error) && projects.rename(QFileInfo(building).fileName(), to))
        return true;
    QDir(building).removeRecursively();
    // An error still empty here means copyTree succeeded and the final rename failed.
    if (error && error->isEmpty())
        *error = QStringLiteral("Cannot create %1").arg(shown(projects.filePath(to)));
    return false;
}

bool moveToTrash(const QString &projectsDir, const QString &name, QString *error) {
    if (!moveToDesktopTrash(QDir(projectsDir).filePath(name)))
        return fail(error, QStringLiteral("There is no trash for %1").arg(shown(QDir(projectsDir).filePath(name))));
    return true;
}

bool remove(const QString &projectsDir, const QString &name, QString *error) {
    QDir folder(QDir(projectsDir).filePath(name));
    if (!folder.removeRecursively())
        return fail(error, QStringLiteral("Cannot delete all of %1").arg(shown(folder.path())));
    return true;
}

} // namespace config_folders
