#include "core/base_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestBaseFolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writable_program_folder_holds_everything();
    void read_only_program_folder_uses_user_folder();
    void installed_data_folder();
    void writability_probe();
};

void TestBaseFolders::writable_program_folder_holds_everything() {
    QStringList asked;
    const BaseFolders f = chooseBaseFolders(
        "/opt/sw/", [&](const QString &dir) { return asked << dir, true; }, "/home/u/.local/share/SW48260",
        "/opt/share/SW48260");
    QCOMPARE(asked, QStringList{"/opt/sw"});
    QVERIFY(!f.perUser);
    QCOMPARE(f.Exe_Dir, QStringLiteral("/opt/sw"));
    QCOMPARE(f.Master_Dir, QStringLiteral("/opt/sw/MASTER"));
    QCOMPARE(f.Projects_Dir, QStringLiteral("/opt/sw/PROJECTS"));
    QCOMPARE(f.Language_Dir, QStringLiteral("/opt/sw/LANGUAGE"));
    QCOMPARE(f.settingsDir, QStringLiteral("/opt/sw"));
}

void TestBaseFolders::read_only_program_folder_uses_user_folder() {
    const BaseFolders f = chooseBaseFolders(
        "/usr/bin", [](const QString &) { return false; }, "/home/u/.local/share/SW48260/",
        "/usr/share/SW48260");
    QVERIFY(f.perUser);
    QCOMPARE(f.Exe_Dir, QStringLiteral("/usr/bin"));
    QCOMPARE(f.Master_Dir, QStringLiteral("/usr/share/SW48260/MASTER"));
    QCOMPARE(f.Projects_Dir, QStringLiteral("/home/u/.local/share/SW48260/PROJECTS"));
    QCOMPARE(f.Language_Dir, QStringLiteral("/home/u/.local/share/SW48260/LANGUAGE"));
    QCOMPARE(f.settingsDir, QStringLiteral("/home/u/.local/share/SW48260"));
}

void TestBaseFolders::installed_data_folder() {
    QCOMPARE(installedDataDir("/usr/bin"), QStringLiteral("/usr/share/SW48260"));
    QCOMPARE(installedDataDir("/opt/sw48260/bin/"), QStringLiteral("/opt/sw48260/share/SW48260"));
}

void TestBaseFolders::writability_probe() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(isDirWritable(dir.path()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!isDirWritable(dir.filePath("missing")));
    QFile file(dir.filePath("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!isDirWritable(dir.filePath("plain")));
}

QTEST_GUILESS_MAIN(TestBaseFolders)
#include "tst_base_folders.moc"
