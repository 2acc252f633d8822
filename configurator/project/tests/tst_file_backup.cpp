#include "project/file_backup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstFileBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsEveryCopy();
    void reportsAFailedCopy();
};

namespace {

void writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

void TstFileBackup::keepsEveryCopy() {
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

void TstFileBackup::reportsAFailedCopy() {
    QTemporaryDir dir;
    QString error;
    QVERIFY(keepCopyBeside(dir.filePath(QStringLiteral("missing.xml")), &error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("missing.xml")));
}

QTEST_GUILESS_MAIN(TstFileBackup)
#include "tst_file_backup.moc"
