#include "common/testing/full_disk.h"
#include "common/whole_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, so a compare with non-empty contents also catches a
// missing target.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Repeats a to z by index, so 28 bytes end in "ab". The contents depend on the size alone, and a
// test can build the expected bytes again.
QByteArray pattern(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writes_and_replaces();
    void full_disk_keeps_old_file_data();
    void full_disk_keeps_old_file();
    void folder_where_file_must_go();
    void cancelled_writer_leaves_target();
};

void TestWholeFile::writes_and_replaces() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a b ä.xml"));
    QString error;
    QVERIFY(writeWholeFile(path, "first", &error));
    QVERIFY(writeWholeFile(path, pattern(100000), &error));
    QCOMPARE(readAll(path), pattern(100000));
    QVERIFY(writeWholeFile(path, QByteArray(), &error));
    // A missing file would give size 0 too; the folder listing below proves that the empty file
    // exists.
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("a b ä.xml")});
}

void TestWholeFile::full_disk_keeps_old_file_data() {
    QTest::addColumn<qint64>("free");
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("no room, one byte") << qint64(0) << qsizetype(1);
    QTest::newRow("no room, small file") << qint64(0) << qsizetype(300);
    QTest::newRow("no room, larger than a write buffer") << qint64(0) << qsizetype(40000);
    QTest::newRow("room for a part") << qint64(8192) << qsizetype(20000);
}

void TestWholeFile::full_disk_keeps_old_file() {
    QFETCH(qint64, free);
    QFETCH(qsizetype, size);
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.filePath(QStringLiteral("Fabrikor.xml"));
    const QByteArray old = "<Conf_Settings>old</Conf_Settings>";
    QString error;
    QVERIFY2(writeWholeFile(path, old, &error), qPrintable(error));
    // The old file has to be in place before the filler takes the space, or the failed write would
    // have nothing to preserve.
    QVERIFY(disk.fill(free));

    QVERIFY(!writeWholeFile(path, pattern(size), &error));
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("No space left on device")),
             qPrintable(error));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".filler"), QStringLiteral("Fabrikor.xml")}));

    // Once there is room again the same write goes through.
    QVERIFY(QFile::remove(disk.filePath(QStringLiteral(".filler"))));
    QVERIFY2(writeWholeFile(path, pattern(size), &error), qPrintable(error));
    QCOMPARE(readAll(path), pattern(size));
}

void TestWholeFile::folder_where_file_must_go() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank.bin"));
    QVERIFY(QDir().mkdir(path));
    QString error;
    QVERIFY(!writeWholeFile(path, "x", &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY(QFileInfo(path).isDir());
}

void TestWholeFile::cancelled_writer_leaves_target() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank.bin"));
    QVERIFY(writeWholeFile(path, "old", nullptr));
    {
        // The inner scope ends the writer's life before the target is read, so its destructor has
        // already cancelled the save.
        WholeFileWriter w(path);
        QVERIFY(w.open());
        QVERIFY(w.write("new"));
    } // never committed
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bank.bin")});
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_whole_file.moc"
