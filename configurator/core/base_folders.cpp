/*
 * Decides where the program keeps its folders and fills the per-user language folder on first use.
 * chooseBaseFolders gets the program folder, the data folders and the writability test as
 * arguments, and locateBaseFolders is the one that takes them from the running application and the
 * system. The outcome hangs on perUser: it moves projects, languages and settings under the user's
 * data folder and sets shippedLanguageDir. That path is what seedLanguageFolder copies from;
 * empty, as it is beside the program, it makes the seeding a successful no-op, so perUser need not
 * be tested first.
 */
#include "core/base_folders.h"

#include "common/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

bool isDirWritable(const QString &dir) {
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".write_probe_XXXXXX")));
    // The probe deletes its file when it goes out of scope, and the XXXXXX part gives it a name
    // not yet in use.
    return probe.open();
}

QString installedDataDir(const QString &exeDir) {
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral("../share/SW48260")));
}

bool isInstalledCopy(const QString &exeDir, const QString &installedDir) {
    // cleanPath drops a trailing separator first: fileName() of "/usr/bin/" is empty and would not
    // match "bin".
    return QFileInfo(QDir::cleanPath(exeDir)).fileName() == QLatin1String("bin") && QFileInfo(installedDir).isDir();
}

BaseFolders chooseBaseFolders(const QString &exeDir, const WritableCheck &writable,
                              const QString &userDataDir, const QString &installedDir) {
    BaseFolders f;
    f.Exe_Dir = QDir::cleanPath(exeDir);
    // An installed copy keeps out of its own folder even where that can be written: root may write
    // into /usr/bin, an administrator on Windows (and every user under Wine) into Program Files.
    f.perUser = isInstalledCopy(f.Exe_Dir, installedDir) || !writable(f.Exe_Dir);
    const QDir base(f.perUser ? QDir::cleanPath(userDataDir) : f.Exe_Dir);
    f.Master_Dir = f.perUser ? QDir(QDir::cleanPath(installedDir)).filePath(QStringLiteral("MASTER"))
                             : base.filePath(QStringLiteral("MASTER"));
    f.Projects_Dir = base.filePath(QStringLiteral("PROJECTS"));
    f.Language_Dir = base.filePath(QStringLiteral("LANGUAGE"));
    f.settingsDir = base.path();
    if (f.perUser)
        f.userMasterDir = base.filePath(QStringLiteral("MASTER"));
    if (f.perUser)
        f.shippedLanguageDir = QDir(QDir::cleanPath(installedDir)).filePath(QStringLiteral("LANGUAGE"));
    return f;
}

bool seedLanguageFolder(const QString &shippedDir, const QString &languageDir, QString *error) {
    // Always gives false, so an exit can set the reason and return in one statement; a null
    // `error` is allowed.
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (shippedDir.isEmpty() || QFileInfo::exists(languageDir) || !QFileInfo(shippedDir).isDir())
        return true;
    const QString parent = QFileInfo(languageDir).absolutePath();
    if (!QDir().mkpath(parent))
        return failed(QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(parent)));
    const QDir parentDir(parent);
    // QDir::Hidden is needed because the names begin with a dot.
    for (const QString &left : parentDir.entryList({QStringLiteral(".LANGUAGE-*")}, QDir::Dirs | QDir::Hidden))
        QDir(parentDir.filePath(left)).removeRecursively();
    // Filled beside its final place and renamed at the end, so no start sees half a folder.
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".LANGUAGE-XXXXXX")));
    if (!staging.isValid())
        return failed(QStringLiteral("cannot create a folder in %1: %2")
                          .arg(QDir::toNativeSeparators(parent), staging.errorString()));
    const QDir shipped(shippedDir);
    // Files directly in the folder only; a subfolder is not copied.
    for (const QString &name : shipped.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        // Written as every file is, so a full disk shows here and not as a short file later.
        QFile source(shipped.filePath(name));
        QString why;
        if (!source.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("cannot copy %1: %2")
                              .arg(QDir::toNativeSeparators(source.fileName()), source.errorString()));
        // Leaving here destroys `staging` while its auto-remove is still on, which takes the files
        // copied so far with it.
        if (!writeWholeFile(staging.filePath(name), source.readAll(), &why))
            return failed(why);
    }
    // Both paths have the same parent, so this is a rename in place and not a copy across file
    // systems.
    if (!QDir().rename(staging.path(), languageDir))
        return failed(
            QStringLiteral("cannot rename %1 to %2")
                .arg(QDir::toNativeSeparators(staging.path()), QDir::toNativeSeparators(languageDir)));
    // The folder is now the user's under its final name; the guard must no longer clean up.
    staging.setAutoRemove(false);
    return true;
}

BaseFolders locateBaseFolders(const WritableCheck &writable) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    return chooseBaseFolders(exeDir, writable,
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             installedDataDir(exeDir));
}
