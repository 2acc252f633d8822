#include "common/testing/full_disk.h"
#include "image/build_images_command.h"
#include "image/image_builder.h"
#include "image/tests/project_fixture.h"

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString &dir) {
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = buildImagesCommand(dir, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace

class TestBuildImagesCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesBothImages();
    void malformedFileWritesNothing();
    void missingFolders_data();
    void missingFolders();
    void saveFailureIsReported();
    void fullDiskExitsOneNamingTheFile();
    void unopenableProjectFileStops_data();
    void unopenableProjectFileStops();
};

void TestBuildImagesCommand::writesBothImages() {
    ProjectFixture p;
    p.parGen();
    p.rpdo({{"385", "8", "", ""}, {"386", "8", "", ""}});
    p.tpdo({{"641", "8", "N", "", ""}});
    const Run r = run(p.state.Project_Dir);
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    const QString bank = QDir(p.state.Project_Dir).filePath("bin/bank.bin");
    const QString bank2 = QDir(p.state.Project_Dir).filePath("bin/bank2.bin");
    QCOMPARE(r.out, bank + " 42 bytes\n" + bank2 + " 2560 bytes\n");
    QCOMPARE(ProjectFixture::readAll(bank).size(), 42);

    // The same bytes as the update road builds.
    ImageBuffers images;
    QVERIFY(Create_Bin(p.state, images, nullptr));
    QCOMPARE(ProjectFixture::readAll(bank), images.Bank_Buf);
    QCOMPARE(ProjectFixture::readAll(bank2), images.Bank2_Buf);
}

void TestBuildImagesCommand::malformedFileWritesNothing() {
    ProjectFixture p;
    p.parGen();
    const QString bank = QDir(p.state.Project_Dir).filePath("bin/bank.bin");
    const QString bank2 = QDir(p.state.Project_Dir).filePath("bin/bank2.bin");
    ProjectFixture::writeRaw(bank, "earlier bank");
    ProjectFixture::writeRaw(bank2, "earlier bank2");
    ProjectFixture::writeRaw(p.state.File_TPDO,
                             "<Trasmit_PDO><row COB-ID=\"0x201\" Dimension=\"8,0\"/></Trasmit_PDO>");
    const Run r = run(p.state.Project_Dir);
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.contains("Transmit_Pdo.xml") && r.err.contains("row 1") &&
                 r.err.contains("\"Dimension\"") && r.err.contains("\"8,0\""),
             qPrintable(r.err));
    QCOMPARE(ProjectFixture::readAll(bank), QByteArray("earlier bank"));
    QCOMPARE(ProjectFixture::readAll(bank2), QByteArray("earlier bank2"));
    QCOMPARE(QDir(p.state.Project_Dir).entryList({"*.bin"}, QDir::Files), QStringList{});
}

void TestBuildImagesCommand::missingFolders_data() {
    QTest::addColumn<bool>("withDir");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("no folder") << false << "configuration folder not found";
    QTest::newRow("no bin folder") << true << "bin folder not found";
}

void TestBuildImagesCommand::missingFolders() {
    QFETCH(bool, withDir);
    QFETCH(QString, mentions);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("config");
    if (withDir)
        QVERIFY(QDir().mkdir(dir));
    const Run r = run(dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(mentions) && r.err.contains(dir), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(dir + "/bin"));
}

void TestBuildImagesCommand::saveFailureIsReported() {
    ProjectFixture p;
    const QString bank = QDir(p.state.Project_Dir).filePath("bin/bank.bin");
    const QString bank2 = QDir(p.state.Project_Dir).filePath("bin/bank2.bin");
    ProjectFixture::writeRaw(bank, "earlier bank");
    QVERIFY(QDir().mkdir(bank2)); // a folder where the image must go
    const Run r = run(p.state.Project_Dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("bank2.bin"), qPrintable(r.err));
    QCOMPARE(ProjectFixture::readAll(bank), QByteArray("earlier bank")); // not replaced alone

    ImageBuffers images;
    QVERIFY(Create_Bin(p.state, images, nullptr));
    QString error;
    QVERIFY(!Save_Bin(p.state, images, &error));
    QVERIFY(error.contains("bank2.bin"));
}

void TestBuildImagesCommand::fullDiskExitsOneNamingTheFile() {
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    AppState state;
    state.Project_Dir = disk.path();
    Set_Files(state);
    QVERIFY(QDir(disk.path()).mkdir(QStringLiteral("bin")));
    ProjectFixture::writeRaw(state.File_ParGen, composeParGen(ParGenValues::defaults()));
    QCOMPARE(run(disk.path()).code, 0);
    const QString bank = bankPath(state);
    const QString bank2 = bank2Path(state);
    const QByteArray before = ProjectFixture::readAll(bank);
    const QByteArray before2 = ProjectFixture::readAll(bank2);
    QCOMPARE(before.size(), 33);

    QVERIFY(disk.fill());
    const Run r = run(disk.path());
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(bank) && r.err.contains("No space left on device"), qPrintable(r.err));
    QCOMPARE(ProjectFixture::readAll(bank), before);
    QCOMPARE(ProjectFixture::readAll(bank2), before2);
    QCOMPARE(QDir(disk.path() + "/bin").entryList(QDir::Files | QDir::Hidden),
             (QStringList{"bank.bin", "bank2.bin"}));
}

void TestBuildImagesCommand::unopenableProjectFileStops_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::newRow("ParGen.xml a dangling link") << "ParGen.xml"
                                                << "dangling";
    QTest::newRow("ParGen.xml a looping link") << "ParGen.xml"
                                               << "loop";
    QTest::newRow("rpdodef.xml a dangling link") << "rpdodef.xml"
                                                 << "dangling";
    QTest::newRow("Transmit_Pdo.xml a folder") << "Transmit_Pdo.xml"
                                               << "folder";
}

void TestBuildImagesCommand::unopenableProjectFileStops() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    ProjectFixture p;
    p.parGen();
    const QString path = QDir(p.state.Project_Dir).filePath(file);
    QFile::remove(path);
    if (kind == "dangling")
        QVERIFY(QFile::link(QDir(p.state.Project_Dir).filePath("elsewhere.xml"), path));
    else if (kind == "loop")
        QVERIFY(QFile::link(path, path));
    else
        QVERIFY(QDir().mkdir(path));
    const Run r = run(p.state.Project_Dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(path), qPrintable(r.err));
    QCOMPARE(QDir(p.state.Project_Dir + "/bin").entryList(QDir::Files), QStringList{});
}

QTEST_GUILESS_MAIN(TestBuildImagesCommand)
#include "tst_build_images_command.moc"
