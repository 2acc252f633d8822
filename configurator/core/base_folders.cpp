#include "core/base_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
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
    f.perUser = !writable(f.Exe_Dir);
    const QDir base(f.perUser ? QDir::cleanPath(userDataDir) : f.Exe_Dir);
    f.Master_Dir = f.perUser ? QDir(QDir::cleanPath(installedDir)).filePath(QStringLiteral("MASTER"))
                             : base.filePath(QStringLiteral("MASTER"));
    f.Projects_Dir = base.filePath(QStringLiteral("PROJECTS"));
    f.Language_Dir = base.filePath(QStringLiteral("LANGUAGE"));
    f.settingsDir = base.path();
    return f;
}

BaseFolders locateBaseFolders(const WritableCheck &writable) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    return chooseBaseFolders(exeDir, writable,
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             installedDataDir(exeDir));
}
