/*
 * Drives the project file readers and writers into file system and content failures, and checks
 * the state they return, the words of the error and what is left on disk. Qt Test calls a function
 * ending in _data first and then runs its partner once for each row. The disk tests write while
 * there is room, fill the disk and try again, and they are skipped where no such disk can be set
 * up. The remaining tests work in a temporary folder of their own or parse bytes in memory.
 */
#include "common/testing/full_disk.h"
#include "project/file_backup.h"
#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a caller that
// compares contents should first check that its reference is not empty.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY or QCOMPARE returns from this helper, not from the test that called it. The
// failure is recorded, but the test goes on.
void writeRaw(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

const QList<RpdoRow> kRows{{"0x181", "8", "100", "left"}, {"0x182", "2", "", "right"}};

} // namespace

// Files that are there but cannot be read, files that cannot be written, and what the reasons
// say.
class TestProjectFileFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unopenable_file_is_not_missing_data();
    void unopenable_file_is_not_missing();
    void absent_file_is_missing();
    void unreadable_file();
    void writers_on_full_disk_data();
    void writers_on_full_disk();
    void backup_copy_on_full_disk();
    void nul_in_attribute_name_is_refused();
    void too_many_attributes_names_the_file();
    void compose_failure_names_the_file();
};

void TestProjectFileFaults::unopenable_file_is_not_missing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("dangling link") << "dangling"
                                   << "link to nothing";
    QTest::newRow("looping link") << "loop"
                                  << "link to nothing";
    QTest::newRow("folder") << "folder"
                            << "folder";
    QTest::newRow("FIFO") << "fifo"
                          << "not a file";
}

// Something exists at the path in each row, so the readers must answer Failed and not Missing.
// Qt's own existence check follows links and would call a dangling one absent.
void TestProjectFileFaults::unopenable_file_is_not_missing() {
    QFETCH(QString, kind);
    QFETCH(QString, mentions);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.xml")), path));
    else if (kind == QLatin1String("loop"))
        QVERIFY(QFile::link(path, path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);

    // Opening a FIFO for reading normally waits for a writer. None comes here, so a reader that
    // simply opened the path would hang this test.
    const ParGenFile parGen = readParGen(path);
    QCOMPARE(parGen.state, ProjectXml::State::Failed);
    QVERIFY2(parGen.error.contains(path) && parGen.error.contains(mentions), qPrintable(parGen.error));
    QCOMPARE(readRpdoFile(path).state, ProjectXml::State::Failed);
    QCOMPARE(readTpdoFile(path).state, ProjectXml::State::Failed);
}

void TestProjectFileFaults::absent_file_is_missing() {
    QTemporaryDir dir;
    QCOMPARE(readParGen(dir.filePath(QStringLiteral("ParGen.xml"))).state, ProjectXml::State::Missing);
    // A missing parent folder counts as a missing file too.
    QCOMPARE(readRpdoFile(dir.filePath(QStringLiteral("gone/rpdodef.xml"))).state,
             ProjectXml::State::Missing);
}

void TestProjectFileFaults::unreadable_file() {
    if (::geteuid() == 0)
        QSKIP("permission bits do not stop root");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rpdodef.xml"));
    // Written by the project's own writer, so the content is sound and the refusal can come from
    // the permission bits alone.
    QVERIFY(writeRpdoFile(path, kRows));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const RpdoFile f = readRpdoFile(path);
    QCOMPARE(f.state, ProjectXml::State::Failed);
    QVERIFY2(f.error.contains(path), qPrintable(f.error));
}

void TestProjectFileFaults::writers_on_full_disk_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("ParGen.xml") << "ParGen.xml";
    QTest::newRow("rpdodef.xml") << "rpdodef.xml";
    QTest::newRow("Transmit_Pdo.xml") << "Transmit_Pdo.xml";
}

// Every writer runs twice on the same path, first with room and then without. The second run must
// fail, name the path and the system's reason, and leave the first run's bytes alone.
void TestProjectFileFaults::writers_on_full_disk() {
    QFETCH(QString, name);
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.filePath(name);
    auto write = [&](QString *error) {
        if (name == QLatin1String("ParGen.xml"))
            return writeParGen(path, ParGenValues::defaults(), error);
        if (name == QLatin1String("rpdodef.xml"))
            return writeRpdoFile(path, kRows, error);
        return writeTpdoFile(path, {{"0x201", "4", "Y", "500", "status"}}, error);
    };
    QString error;
    QVERIFY2(write(&error), qPrintable(error));
    const QByteArray before = readAll(path);
    QVERIFY(!before.isEmpty());
    QVERIFY(disk.fill());
    QVERIFY(!write(&error));
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("No space left on device")),
             qPrintable(error));
    // A writer that emptied the target before storing the new content would leave it empty or cut
    // short here.
    QCOMPARE(readAll(path), before);
}

// keepCopyBeside reports failure by an empty result. A half-written .bak must not stay behind, as
// it could be taken for a complete copy.
void TestProjectFileFaults::backup_copy_on_full_disk() {
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.filePath(QStringLiteral("rpdodef.xml"));
    // Cut-off XML, as the copy has to work on bytes and must not depend on a file that parses.
    writeRaw(path, "<rpdodef><row COB-ID=");
    QVERIFY(disk.fill());
    QString error;
    QVERIFY(keepCopyBeside(path, &error).isEmpty());
    QVERIFY2(error.contains(path + QStringLiteral(".bak")) && error.contains(QStringLiteral("No space left")),
             qPrintable(error));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
}

void TestProjectFileFaults::nul_in_attribute_name_is_refused() {
    const QByteArray bytes("<rpdodef><row COB\0-ID=\"385\" Dimension=\"8\"/></rpdodef>", 50);
    const RpdoFile f = parseRpdoFile(bytes);
    QCOMPARE(f.state, ProjectXml::State::Failed);
    // The bytes come from memory, so the error is checked for the character and not for a path.
    QVERIFY2(f.error.contains(QStringLiteral("U+0000")), qPrintable(f.error));
}

void TestProjectFileFaults::too_many_attributes_names_the_file() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Transmit_Pdo.xml"));
    QByteArray bytes = "<Trasmit_PDO><row";
    // Each attribute gets a name of its own (a0, a1, a2 and so on), so the refusal cannot come
    // from XML's rule against repeated names.
    for (int i = 0; i < 100000; ++i)
        bytes += " a" + QByteArray::number(i) + "=\"1\"";
    writeRaw(path, bytes + "/></Trasmit_PDO>");
    const TpdoFile f = readTpdoFile(path);
    QCOMPARE(f.state, ProjectXml::State::Failed);
    QVERIFY2(f.error.contains(path) && f.error.contains(QStringLiteral("attributes")), qPrintable(f.error));
}

// U+0007 cannot be stored in XML 1.0, so the write fails because of its content. The error must
// still name the target path, and no file may appear there.
void TestProjectFileFaults::compose_failure_names_the_file() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rpdodef.xml"));
    QString error;
    QVERIFY(!writeRpdoFile(path, {{"0x181", "8", "", QStringLiteral("bell\x07")}}, &error));
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("U+0007")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestProjectFileFaults)
#include "tst_project_file_faults.moc"
