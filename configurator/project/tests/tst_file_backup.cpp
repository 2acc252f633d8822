/*
 * Checks that keepCopyBeside copies a file to a free name beside it and returns that name, so a
 * second backup leaves the first one intact. A copy that cannot be made gives an empty name and an
 * error text naming the file. Each test works in its own temporary directory.
 */
#include "project/file_backup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFileBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keeps_every_copy();
    void reports_a_failed_copy();
};

namespace {

void writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The fallback text differs from what the test writes, so a backup that was not created fails the
// comparison.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

void TestFileBackup::keeps_every_copy() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    writeFile(path, "<first");
    QString error;
    QCOMPARE(keepCopyBeside(path, &error), path + QStringLiteral(".bak"));
    writeFile(path, "<second");
    QCOMPARE(keepCopyBeside(path, &error), path + QStringLiteral(".bak.1"));
    QCOMPARE(readFile(path + QStringLiteral(".bak")), QByteArray("<first"));
    QCOMPARE(readFile(path + QStringLiteral(".bak.1")), QByteArray("<second"));
}

void TestFileBackup::reports_a_failed_copy() {
    QTemporaryDir dir;
    QString error;
    QVERIFY(keepCopyBeside(dir.filePath(QStringLiteral("missing.xml")), &error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("missing.xml")));
}

QTEST_GUILESS_MAIN(TestFileBackup)
#include "tst_file_backup.moc"
