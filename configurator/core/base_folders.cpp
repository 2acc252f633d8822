#include "core/base_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

bool isDirWritable(const QString &dir) {
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".write_probe_XXXXXX")));
    return probe.open();
}

QString installedDataDir(const QString &exeDir) {
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral("../share/SW48260")));
}

BaseFolders chooseBaseFolders(const QString &exeDir, const WritableCheck &writable,
                              const QString &userDataDir, const QString &installedDir) {
    BaseFolders f;
    f.Exe_Dir = QDir::cleanPath(exeDir);
    // An installed copy keeps out of its own folder even where that can be written: Windows lets
    // an administrator, and Wine every user, write into Program Files.
    f.perUser = QFileInfo(installedDir).isDir() || !writable(f.Exe_Dir);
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
    // Filled beside its final place and renamed at the end, so no start sees half a folder.
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".LANGUAGE-XXXXXX")));
    if (!staging.isValid())
        return failed(QStringLiteral("cannot create a folder in %1: %2")
                          .arg(QDir::toNativeSeparators(parent), staging.errorString()));
    const QDir shipped(shippedDir);
    for (const QString &name : shipped.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        QFile source(shipped.filePath(name));
        if (!source.copy(staging.filePath(name)))
            return failed(QStringLiteral("cannot copy %1: %2")
                              .arg(QDir::toNativeSeparators(source.fileName()), source.errorString()));
    }
    if (!QDir().rename(staging.path(), languageDir))
        return failed(
            QStringLiteral("cannot rename %1 to %2")
                .arg(QDir::toNativeSeparators(staging.path()), QDir::toNativeSeparators(languageDir)));
    staging.setAutoRemove(false);
    return true;
}

BaseFolders locateBaseFolders(const WritableCheck &writable) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    return chooseBaseFolders(exeDir, writable,
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             installedDataDir(exeDir));
}
