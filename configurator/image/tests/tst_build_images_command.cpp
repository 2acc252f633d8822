/*
 * Checks the command that builds both images of a configuration folder: its exit code, its two
 * text outputs and what lies in the bin folder afterwards. The tests set up a folder and pass it
 * to run, which calls buildImagesCommand and catches the output in strings. Several failure cases
 * put earlier images in place first and expect them untouched, since the pair is to be replaced
 * together or not at all. The last, table-driven test holds the command against checkConfiguration
 * on the same folder.
 */
#include "common/testing/full_disk.h"
#include "image/build_images_command.h"
#include "image/image_builder.h"
#include "image/tests/project_fixture.h"
#include "lang/check_texts.h"
#include "lang/default_lang.h"

// Elements changed from the editor's defaults; a null text leaves the element out.
using ParGenChanges = QList<std::pair<ParGen::Index, QString>>;

namespace {

// code starts at -1, which is neither of the exit codes expected here, 0 and 1, so a result that
// was never filled in fails either comparison.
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
    // The streams hold text back in their own buffers and write into r, so both are emptied before
    // r is handed out; otherwise the strings could arrive short.
    out.flush();
    err.flush();
    return r;
}

} // namespace

class TestBuildImagesCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writes_both_images();
    void malformed_file_writes_nothing();
    void missing_folders_data();
    void missing_folders();
    void save_failure_is_reported();
    void full_disk_exits_one_naming_the_file();
    void unopenable_project_file_stops_data();
    void unopenable_project_file_stops();
    void builds_only_what_the_check_passes_data();
    void builds_only_what_the_check_passes();
};

void TestBuildImagesCommand::writes_both_images() {
    ProjectFixture p;
    p.parGen();
    p.rpdo({{"385", "8", "", ""}, {"386", "8", "", ""}});
    p.tpdo({{"641", "8", "N", "", ""}});
    const Run r = run(p.state.Project_Dir);
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    const QString bank = QDir(p.state.Project_Dir).filePath("bin/bank.bin");
    const QString bank2 = QDir(p.state.Project_Dir).filePath("bin/bank2.bin");
    QCOMPARE(r.out, QDir::toNativeSeparators(bank) + " 42 bytes\n" + QDir::toNativeSeparators(bank2) + " 2560 bytes\n");
    QCOMPARE(ProjectFixture::readAll(bank).size(), 42);

    // The same bytes as the update road builds.
    ImageBuffers images;
    QVERIFY(Create_Bin(p.state, images, nullptr));
    QCOMPARE(ProjectFixture::readAll(bank), images.Bank_Buf);
    QCOMPARE(ProjectFixture::readAll(bank2), images.Bank2_Buf);
}

// The bad number is in the transmit file alone, yet neither image may be replaced. The two line
// ends expected in err belong to the problem, given with its file and line, and to the closing
// verdict.
void TestBuildImagesCommand::malformed_file_writes_nothing() {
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
    QCOMPARE(r.err.count('\n'), 2);
    QVERIFY2(r.err.contains("Transmit_Pdo.xml:1: error: ") && r.err.contains("nothing built") &&
                 r.err.contains("\"Dimension\"") && r.err.contains("\"8,0\""),
             qPrintable(r.err));
    QCOMPARE(ProjectFixture::readAll(bank), QByteArray("earlier bank"));
    QCOMPARE(ProjectFixture::readAll(bank2), QByteArray("earlier bank2"));
    QCOMPARE(QDir(p.state.Project_Dir).entryList({"*.bin"}, QDir::Files), QStringList{});
}

void TestBuildImagesCommand::missing_folders_data() {
    QTest::addColumn<bool>("withDir");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("no folder") << false << "configuration folder not found";
    QTest::newRow("no bin folder") << true << "bin: error: the folder is missing";
}

// The folder config would lie inside a fresh temporary one, so with withDir false it surely does
// not exist. Either way the command must stop with the folder's path in its message and must not
// create bin itself.
void TestBuildImagesCommand::missing_folders() {
    QFETCH(bool, withDir);
    QFETCH(QString, mentions);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("config");
    if (withDir)
        QVERIFY(QDir().mkdir(dir));
    const Run r = run(dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(mentions) && r.err.contains(QDir::toNativeSeparators(dir)), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(dir + "/bin"));
}

void TestBuildImagesCommand::save_failure_is_reported() {
    ProjectFixture p;
    const QString bank = QDir(p.state.Project_Dir).filePath("bin/bank.bin");
    const QString bank2 = QDir(p.state.Project_Dir).filePath("bin/bank2.bin");
    ProjectFixture::writeRaw(bank, "earlier bank");
    QVERIFY(QDir().mkdir(bank2)); // a folder where the image must go
    const Run r = run(p.state.Project_Dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("bank2.bin"), qPrintable(r.err));
    QCOMPARE(ProjectFixture::readAll(bank), QByteArray("earlier bank")); // not replaced alone

    // Building works on this same folder, so the error comes from saving, and Save_Bin called by
    // itself also names the image it could not put in place.
    ImageBuffers images;
    QVERIFY(Create_Bin(p.state, images, nullptr));
    QString error;
    QVERIFY(!Save_Bin(p.state, images, &error));
    QVERIFY(error.contains("bank2.bin"));
}

// The first run, with room to spare, must succeed: its images are the ones that the second run, on
// the filled disk, has to leave byte for byte. Listing hidden files too shows up a temporary file
// left behind by the failed save.
void TestBuildImagesCommand::full_disk_exits_one_naming_the_file() {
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

void TestBuildImagesCommand::unopenable_project_file_stops_data() {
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

// An absent ParGen.xml is only warned about and the build goes on, so a path that is there but
// cannot be opened must not pass for an absent file. A dangling link is easily mistaken for one,
// as QFile::exists answers false for it.
void TestBuildImagesCommand::unopenable_project_file_stops() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    ProjectFixture p;
    p.parGen();
    const QString path = QDir(p.state.Project_Dir).filePath(file);
    // QFile::link does not replace an existing file, so the ParGen.xml written above has to go
    // first. For the other names there may be nothing to remove, and the result is not looked at.
    QFile::remove(path);
#ifdef Q_OS_WIN
    if (kind != "folder")
        QSKIP("QFile::link makes a shortcut file on Windows, not a link");
#endif
    if (kind == "dangling")
        QVERIFY(QFile::link(QDir(p.state.Project_Dir).filePath("elsewhere.xml"), path));
    else if (kind == "loop")
        QVERIFY(QFile::link(path, path));
    else
        QVERIFY(QDir().mkdir(path));
    const Run r = run(p.state.Project_Dir);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QDir::toNativeSeparators(path)), qPrintable(r.err));
    QCOMPARE(QDir(p.state.Project_Dir + "/bin").entryList(QDir::Files), QStringList{});
}

// Several refused values would look sound if only their low bytes were kept: 266 leaves 10 in one
// byte, 448 leaves 192, 264 leaves 8, and 0x10181 leaves 0x181 in two bytes. The full number has
// to be judged before it is cut to a field.
void TestBuildImagesCommand::builds_only_what_the_check_passes_data() {
    QTest::addColumn<ParGenChanges>("parGen"); // {Count, ""}: no ParGen.xml
    QTest::addColumn<int>("receiveRows");
    QTest::addColumn<QString>("receiveCobId"); // of the last receive row
    QTest::addColumn<QString>("receiveDimension");
    QTest::addColumn<bool>("built");

    using P = ParGenChanges;
    const P noFile{{ParGen::Count, QString()}};
    QTest::newRow("sound") << P{} << 2 << "0x182" << "8" << true;
    QTest::newRow("no ParGen.xml: warned, built") << noFile << 1 << "0x181" << "8" << true;
    QTest::newRow("repeated Cob-ID: warned, built") << P{} << 2 << "0x181" << "8" << true;
    QTest::newRow("CAN_ID 266") << P{{ParGen::CAN_ID, "266"}} << 0 << "" << "" << false;
    QTest::newRow("CAN_BR 300") << P{{ParGen::CAN_BR, "300"}} << 0 << "" << "" << false;
    QTest::newRow("CAN_BR 9: warned, built") << P{{ParGen::CAN_BR, "9"}} << 0 << "" << "" << true;
    QTest::newRow("CAN_NS_Delay 70000") << P{{ParGen::CAN_NS_Delay, "70000"}} << 0 << "" << "" << false;
    // Limits depend on Device_Type: the same 100000 is refused under the default type and accepted
    // with type 1, and the 16 receive rows below divide the same way.
    QTest::newRow("CAN_TO 100000, older device") << P{{ParGen::CAN_TO, "100000"}} << 0 << "" << "" << false;
    QTest::newRow("CAN_TO 100000, Dip-Switch device")
        << P{{ParGen::CAN_TO, "100000"}, {ParGen::Device_Type, "1"}} << 0 << "" << "" << true;
    QTest::newRow("ETH_IP1 448") << P{{ParGen::ETH_IP1, "448"}} << 0 << "" << "" << false;
    QTest::newRow("ETH_SM4 -1") << P{{ParGen::ETH_SM4, "-1"}} << 0 << "" << "" << false;
    QTest::newRow("ETH_Port 65536") << P{{ParGen::ETH_Port, "65536"}} << 0 << "" << "" << false;
    QTest::newRow("ETH_Proto 256") << P{{ParGen::ETH_Proto, "256"}} << 0 << "" << "" << false;
    QTest::newRow("CAN_Start missing") << P{{ParGen::CAN_Start, QString()}} << 0 << "" << "" << false;
    QTest::newRow("Cob-ID 0x10181") << P{} << 1 << "0x10181" << "8" << false;
    QTest::newRow("Dimension 264") << P{} << 1 << "0x181" << "264" << false;
    QTest::newRow("40 rows") << P{} << 40 << "0x1A8" << "8" << false;
    QTest::newRow("16 rows, Dip-Switch device") << P{{ParGen::Device_Type, "1"}} << 16 << "0x190" << "8" << true;
    QTest::newRow("16 rows, older device") << P{} << 16 << "0x190" << "8" << false;
}

void TestBuildImagesCommand::builds_only_what_the_check_passes() {
    QFETCH(ParGenChanges, parGen);
    QFETCH(int, receiveRows);
    QFETCH(QString, receiveCobId);
    QFETCH(QString, receiveDimension);
    QFETCH(bool, built);

    ProjectFixture p;
    if (parGen.isEmpty() || parGen.first().first != ParGen::Count)
        p.parGen(parGen);
    QList<RpdoRow> rows;
    // The loop stops one short, as the last row takes its Cob-ID and Dimension from the table: 40
    // gives 39 plain rows, 0x181 to 0x1A7, and then 0x1A8, so no Cob-ID repeats and the number of
    // rows decides.
    for (int i = 0; i + 1 < receiveRows; ++i)
        rows << RpdoRow{QString::number(0x181 + i), "8", "0", ""};
    if (receiveRows > 0)
        rows << RpdoRow{receiveCobId, receiveDimension, "0", ""};
    if (!rows.isEmpty())
        p.rpdo(rows);
    const QString bank = QDir(p.state.Project_Dir).filePath("bin/bank.bin");
    const QString bank2 = QDir(p.state.Project_Dir).filePath("bin/bank2.bin");
    ProjectFixture::writeRaw(bank, "earlier bank");
    ProjectFixture::writeRaw(bank2, "earlier bank2");

    QStringList english;
    int count = 0;
    Fill_Default_Lang(english, count);
    // The check is first run directly on the folder and compared with built. If that fails, the
    // table and the check disagree; if only the later comparisons fail, the command is at odds
    // with the check.
    const ConfigurationReport report =
        checkConfiguration(ConfigurationFiles::read(p.state.Project_Dir),
                           configurationCheckTexts(english, defaultOwnTexts()));
    QCOMPARE(!report.hasErrors(), built);

    const Run r = run(p.state.Project_Dir);
    // The build names exactly the problems the check lists, then its own verdict.
    QStringList said = r.err.split(u'\n', Qt::SkipEmptyParts);
    // The verdict is no line of the report, so it comes off before the comparison. When the images
    // are built, only warnings can remain, and they leave the exit code at 0.
    if (!built) {
        QVERIFY2(!said.isEmpty() && said.last().contains("nothing built"), qPrintable(r.err));
        said.removeLast();
    }
    QCOMPARE(said, report.lines());
    QCOMPARE(r.code, built ? 0 : 1);
    QCOMPARE(ProjectFixture::readAll(bank) != "earlier bank", built);
    QCOMPARE(ProjectFixture::readAll(bank2) != "earlier bank2", built);
    // No temporary file is left beside the images.
    QCOMPARE(QDir(QDir(p.state.Project_Dir).filePath("bin")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             (QStringList{"bank.bin", "bank2.bin"}));
}

QTEST_GUILESS_MAIN(TestBuildImagesCommand)
#include "tst_build_images_command.moc"
