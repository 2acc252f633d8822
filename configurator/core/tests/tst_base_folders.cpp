/*
 * Checks the choice of folders and the first-start copy of the language files. The choice is
 * tested with made-up paths and a lambda in place of the real writability probe, so the result can
 * be forced and the folders it asks about recorded. Where the code looks at the disk itself, for
 * an installed copy's layout, the probe and the seeding, the tests build small trees in temporary
 * folders that vanish with the test. The seeding tests compare whole folder listings, hidden
 * entries included, so a leftover staging folder makes them fail.
 */
#include "common/testing/full_disk.h"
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
    void installed_copy_in_a_writable_folder_uses_user_folder();
    void installed_data_folder();
    void writability_probe();
    void installed_copy_uses_user_folder_even_when_writable();
    void seeding_copies_every_shipped_file();
    void seeding_leaves_an_existing_folder_alone();
    void seeding_without_shipped_folder();
    void seeding_on_a_full_disk_leaves_no_folder();
};

namespace {

// QVERIFY and QCOMPARE return from this helper only: the calling test is marked failed but runs
// on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
    QVERIFY(f.flush());
}

// The marker text keeps a missing file from comparing equal to an empty one.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Hidden entries count, since a staging folder's name begins with a dot; sorting by name lets the
// result be compared with a fixed list.
QStringList entries(const QString &dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void TestBaseFolders::writable_program_folder_holds_everything() {
    QStringList asked;
    // The comma operator records the folder asked about and then answers true. The trailing slash
    // of "/opt/sw/" is there to be cleaned away.
    const BaseFolders f = chooseBaseFolders(
        "/opt/sw/", [&](const QString &dir) { return asked << dir, true; }, "/home/u/.local/share/SW48260",
        "/opt/share/SW48260");
    // Asked exactly once, and with the cleaned path.
    QCOMPARE(asked, QStringList{"/opt/sw"});
    QVERIFY(!f.perUser);
    QCOMPARE(f.Exe_Dir, QStringLiteral("/opt/sw"));
    QCOMPARE(f.Master_Dir, QStringLiteral("/opt/sw/MASTER"));
    QCOMPARE(f.Projects_Dir, QStringLiteral("/opt/sw/PROJECTS"));
    QCOMPARE(f.Language_Dir, QStringLiteral("/opt/sw/LANGUAGE"));
    QCOMPARE(f.settingsDir, QStringLiteral("/opt/sw"));
    QCOMPARE(f.shippedLanguageDir, QString());
}

void TestBaseFolders::read_only_program_folder_uses_user_folder() {
    // Whether this machine really has /usr/share/SW48260 does not matter: if it has not, the
    // refused write alone leads to per-user mode.
    const BaseFolders f = chooseBaseFolders(
        "/usr/bin", [](const QString &) { return false; }, "/home/u/.local/share/SW48260/",
        "/usr/share/SW48260");
    QVERIFY(f.perUser);
    QCOMPARE(f.Exe_Dir, QStringLiteral("/usr/bin"));
    QCOMPARE(f.Master_Dir, QStringLiteral("/usr/share/SW48260/MASTER"));
    QCOMPARE(f.Projects_Dir, QStringLiteral("/home/u/.local/share/SW48260/PROJECTS"));
    QCOMPARE(f.Language_Dir, QStringLiteral("/home/u/.local/share/SW48260/LANGUAGE"));
    QCOMPARE(f.settingsDir, QStringLiteral("/home/u/.local/share/SW48260"));
    QCOMPARE(f.shippedLanguageDir, QStringLiteral("/usr/share/SW48260/LANGUAGE"));
}

void TestBaseFolders::installed_copy_uses_user_folder_even_when_writable() {
    // Root writes into /usr/bin as into any folder; an installed copy never does.
    QTemporaryDir prefix;
    // Both halves of the layout are needed: the folder name "bin" and an existing data folder
    // beside it.
    QVERIFY(QDir(prefix.path()).mkpath("bin") && QDir(prefix.path()).mkpath("share/SW48260"));
    const QString exe = QDir(prefix.path()).filePath("bin");
    const BaseFolders f = chooseBaseFolders(exe, [](const QString &) { return true; }, "/root/.local/share/SW48260",
                                            installedDataDir(exe));
    QVERIFY(f.perUser);
    QCOMPARE(f.settingsDir, QStringLiteral("/root/.local/share/SW48260"));
    // The same layout without share/SW48260 is a program folder like any other.
    QVERIFY(QDir(prefix.path()).rmdir("share/SW48260"));
    // The layout is looked up on disk at each call, so removing the data folder alone turns the
    // answer round.
    QVERIFY(!chooseBaseFolders(exe, [](const QString &) { return true; }, "/u", installedDataDir(exe)).perUser);
}

// The Windows installer's layout: bin\ beside share\SW48260, in a folder anyone may write to.
void TestBaseFolders::installed_copy_in_a_writable_folder_uses_user_folder() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString exe = root.filePath("SW48260/bin");
    const QString installed = root.filePath("SW48260/share/SW48260");
    QVERIFY(QDir().mkpath(exe));
    QVERIFY(QDir().mkpath(installed));
    QStringList asked;
    const BaseFolders f = chooseBaseFolders(
        exe, [&](const QString &dir) { return asked << dir, true; }, root.filePath("user"), installed);
    QVERIFY(f.perUser);
    // Not even a probe file goes into the program's folder.
    QCOMPARE(asked, QStringList());
    QCOMPARE(f.Projects_Dir, root.filePath("user/PROJECTS"));
    QCOMPARE(f.Master_Dir, installed + "/MASTER");
    QCOMPARE(f.shippedLanguageDir, installed + "/LANGUAGE");
}

void TestBaseFolders::installed_data_folder() {
    QCOMPARE(installedDataDir("/usr/bin"), QStringLiteral("/usr/share/SW48260"));
    // The trailing slash must not count as a folder level of its own, or ".." would stop at bin.
    QCOMPARE(installedDataDir("/opt/sw48260/bin/"), QStringLiteral("/opt/sw48260/share/SW48260"));
}

void TestBaseFolders::writability_probe() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(isDirWritable(dir.path()));
    // The successful probe just before must have removed its hidden file again.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    // A missing folder is not created by the probe, it just counts as not writable.
    QVERIFY(!isDirWritable(dir.filePath("missing")));
    QFile file(dir.filePath("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // No file can be made below a plain file, whoever runs the test, so this holds for root too,
    // where permission bits would not stop the write.
    QVERIFY(!isDirWritable(dir.filePath("plain")));
}

void TestBaseFolders::seeding_copies_every_shipped_file() {
    QTemporaryDir dir;
    const QString shipped = dir.filePath("share/SW48260/LANGUAGE");
    // mkpath makes the shipped folder on the way to "sub"; the subfolder is there to show that it
    // is not copied.
    QVERIFY(QDir().mkpath(shipped + "/sub"));
    writeFile(shipped + "/English.lng", "STR0 = Begin\n");
    // The literal is split before "but" because b is a hex digit: in one piece, the escape \xA9
    // would run on into it.
    writeFile(shipped + "/Fran\u00e7ais.lng", "STR0 = D\xC3\xA9" "but\n");
    writeFile(shipped + "/DefaultFlag.bmp", QByteArray(90, 'F'));
    // None of the parent folders exists yet, and the blank and the quotes check that the path is
    // taken literally.
    const QString mine = dir.filePath("home/a b/'q'/LANGUAGE");
    QString why;
    QVERIFY2(seedLanguageFolder(shipped, mine, &why), qPrintable(why));
    // No "sub" here: only the files came over.
    QCOMPARE(entries(mine), (QStringList{"DefaultFlag.bmp", "English.lng", "Fran\u00e7ais.lng"}));
    QCOMPARE(readFile(mine + "/Fran\u00e7ais.lng"), QByteArray("STR0 = D\xC3\xA9" "but\n"));
    // Nothing of the staging folder stays beside it.
    QCOMPARE(entries(dir.filePath("home/a b/'q'")), QStringList{"LANGUAGE"});
}

void TestBaseFolders::seeding_leaves_an_existing_folder_alone() {
    QTemporaryDir dir;
    const QString shipped = dir.filePath("shipped");
    QVERIFY(QDir().mkpath(shipped));
    writeFile(shipped + "/English.lng", "STR0 = Begin\n");
    const QString mine = dir.filePath("LANGUAGE");
    QVERIFY(QDir().mkpath(mine));
    writeFile(mine + "/Mine.lng", "STR0 = Mine\n");
    QVERIFY(seedLanguageFolder(shipped, mine));
    // The shipped English.lng is not merged in; one existing folder is enough to stop the copy.
    QCOMPARE(entries(mine), QStringList{"Mine.lng"});
}

void TestBaseFolders::seeding_without_shipped_folder() {
    QTemporaryDir dir;
    QVERIFY(seedLanguageFolder(dir.filePath("missing"), dir.filePath("LANGUAGE")));
    QVERIFY(seedLanguageFolder(QString(), dir.filePath("LANGUAGE")));
    // Both calls return before anything is created, so not even an empty LANGUAGE folder appears.
    QCOMPARE(entries(dir.path()), QStringList());
}

// The disk fills during the copy: no half folder stays, so the next start tries again.
void TestBaseFolders::seeding_on_a_full_disk_leaves_no_folder() {
    FullDisk disk;
    // Without the small disk there is nothing to fill, so the test is skipped and not failed.
    if (!disk.mounted())
        QSKIP(qPrintable(disk.skipReason()));
    QTemporaryDir dir;
    const QString shipped = dir.filePath("shipped");
    QVERIFY(QDir().mkpath(shipped));
    // Two files of 40 KiB make 81920 bytes, copied in name order, A.lng first.
    writeFile(shipped + "/A.lng", QByteArray(40 * 1024, 'a'));
    writeFile(shipped + "/B.lng", QByteArray(40 * 1024, 'b'));
    const QString mine = disk.path() + "/LANGUAGE";
    QString why;
    QVERIFY(!seedLanguageFolder(shipped, mine, &why));
    // Which of the two files hits the limit is left open; the reason only has to name one.
    QVERIFY2(why.contains("B.lng") || why.contains("A.lng"), qPrintable(why));
    // The staging folder was on this disk too, so an empty listing shows that it went with the
    // files in it.
    QCOMPARE(entries(disk.path()), QStringList());
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestBaseFolders)
#include "tst_base_folders.moc"
