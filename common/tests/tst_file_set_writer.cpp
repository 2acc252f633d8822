/*
 * Checks that a set of files is replaced as a whole or not at all. Three tests commit into a
 * folder and then look at the contents and the folder's listing, where a leftover working file
 * would show. The last one lays out by hand what a killed commit leaves, runs the recovery and
 * compares the whole folder with the expected state.
 */
#include "common/file_set_writer.h"
#include "common/testing/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives a text of its own, so a comparison tells it from an empty
// one.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    // Flushed here so that a write error fails the check instead of passing unnoticed when the
    // file closes.
    QVERIFY(f.flush());
}

// Hidden entries are included because the working files begin with a dot; sorting by name lets the
// result be compared with a fixed list.
QStringList everything(const QString &dir) {
    return QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestFileSetWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replaces_both_and_leaves_nothing_else();
    void a_target_that_is_no_file_changes_nothing();
    void full_disk_changes_nothing();
    void interrupted_change_is_finished_or_undone_data();
    void interrupted_change_is_finished_or_undone();
};

void TestFileSetWriter::replaces_both_and_leaves_nothing_else() {
    // Blanks, quotes and a non-ASCII letter in the folder's name put the path handling to the test
    // as well.
    QTemporaryDir dir(QDir::temp().filePath("set 'writer' \u00e9-XXXXXX"));
    put(dir.filePath("bank.bin"), "old one");
    FileSetWriter set(dir.path());
    // bank.bin exists and bank2.bin does not, so one commit both replaces and creates.
    set.add("bank.bin", "new one");
    set.add("bank2.bin", "new two");
    QVERIFY2(set.commit(), qPrintable(set.error()));
    QCOMPARE(readAll(dir.filePath("bank.bin")), QByteArray("new one"));
    QCOMPARE(readAll(dir.filePath("bank2.bin")), QByteArray("new two"));
    QCOMPARE(everything(dir.path()), (QStringList{"bank.bin", "bank2.bin"}));
}

void TestFileSetWriter::a_target_that_is_no_file_changes_nothing() {
    QTemporaryDir dir;
    put(dir.filePath("bank.bin"), "old one");
    // A folder in the place of the second target makes the commit fail; the first target must then
    // keep its old content.
    QVERIFY(QDir(dir.path()).mkdir("bank2.bin"));
    FileSetWriter set(dir.path());
    set.add("bank.bin", "new one");
    set.add("bank2.bin", "new two");
    QVERIFY(!set.commit());
    QVERIFY2(set.error().contains("bank2.bin"), qPrintable(set.error()));
    QCOMPARE(readAll(dir.filePath("bank.bin")), QByteArray("old one"));
    QCOMPARE(everything(dir.path()), (QStringList{"bank.bin", "bank2.bin"}));
}

void TestFileSetWriter::full_disk_changes_nothing() {
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    put(disk.filePath("bank.bin"), "old one");
    put(disk.filePath("bank2.bin"), "old two");
    // Filled only after the old files are written, since they would find no room later.
    QVERIFY(disk.fill());
    FileSetWriter set(disk.path());
    // Each new content is as large as the whole 64k disk, so it cannot fit beside what is there.
    set.add("bank.bin", QByteArray(64 * 1024, 'x'));
    set.add("bank2.bin", QByteArray(64 * 1024, 'y'));
    QVERIFY(!set.commit());
    // "bank" is part of both names, so the error may name either file.
    QVERIFY2(set.error().contains("bank"), qPrintable(set.error()));
    QCOMPARE(readAll(disk.filePath("bank.bin")), QByteArray("old one"));
    QCOMPARE(readAll(disk.filePath("bank2.bin")), QByteArray("old two"));
    QVERIFY(!everything(disk.path()).join(' ').contains(".sw-"));
}

// What a kill leaves at each step of a commit, and what the next run makes of it.
void TestFileSetWriter::interrupted_change_is_finished_or_undone_data() {
    QTest::addColumn<QStringList>("left");          // files found, name=content
    QTest::addColumn<QStringList>("afterwards");    // files after the next run, name=content
    // The outcome turns on .sw-change: without it the new contents may be incomplete and are
    // removed, and once it stands under its final name the change is carried through.
    QTest::newRow("killed while writing: undone")
        << QStringList{"a=old a", "b=old b", ".a.sw-new=new a", ".b.sw-new=new"}
        << QStringList{"a=old a", "b=old b"};
    QTest::newRow("killed while writing the list: undone")
        << QStringList{"a=old a", "b=old b", ".a.sw-new=new a", ".b.sw-new=new b", ".sw-change.sw-new=a"}
        << QStringList{"a=old a", "b=old b"};
    QTest::newRow("killed before the first replacement: finished")
        << QStringList{"a=old a", "b=old b", ".a.sw-new=new a", ".b.sw-new=new b", ".sw-change=a\nb"}
        << QStringList{"a=new a", "b=new b"};
    // a has no working file any more because it was already replaced; only b is left to move.
    QTest::newRow("killed between the replacements: finished")
        << QStringList{"a=new a", "b=old b", ".b.sw-new=new b", ".sw-change=a\nb"}
        << QStringList{"a=new a", "b=new b"};
    QTest::newRow("killed before the list was removed: kept")
        << QStringList{"a=new a", "b=new b", ".sw-change=a\nb"} << QStringList{"a=new a", "b=new b"};
    // The refused list is still removed, and the recovery still has to report success.
    QTest::newRow("a list naming files elsewhere moves nothing")
        << QStringList{"a=old a", ".sw-change=../a\n.a"} << QStringList{"a=old a"};
}

void TestFileSetWriter::interrupted_change_is_finished_or_undone() {
    QFETCH(QStringList, left);
    QFETCH(QStringList, afterwards);
    QTemporaryDir dir;
    // Splits at the first '=': ".sw-change=a\nb" gives the name .sw-change and a content of two
    // lines.
    for (const QString &f : left)
        put(dir.filePath(f.section('=', 0, 0)), f.section('=', 1).toUtf8());
    QString error;
    QVERIFY2(FileSetWriter::finishInterrupted(dir.path(), &error), qPrintable(error));
    QStringList found;
    for (const QString &name : everything(dir.path()))
        found << name + '=' + QString::fromUtf8(readAll(dir.filePath(name)));
    QCOMPARE(found, afterwards);
}

QTEST_GUILESS_MAIN(TestFileSetWriter)
#include "tst_file_set_writer.moc"
