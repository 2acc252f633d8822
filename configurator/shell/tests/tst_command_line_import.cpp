// --import-pdos: what it writes, what it refuses and in whose words.
#include "shell/tests/command_line_runs.h"

#include "project/pdo_files.h"

#include <QTest>

// The import runs inside the test process, and the tests then look at its exit code, its two
// output streams and the files left in the folder.
class TestCommandLineImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void all_or_nothing_and_again();
    void says_what_it_leaves_out_data();
    void says_what_it_leaves_out();
    void judges_the_rows_it_would_write_data();
    void judges_the_rows_it_would_write();
};

// One folder goes through four imports that build on each other: refused for want of a node ID,
// made for node 3, repeated without change, and refused again because a table is full.
void TestCommandLineImport::all_or_nothing_and_again() {
    // The space and the accented letter put the folder's name through the command's path handling;
    // Qt replaces the XXXXXX with a unique ending.
    QTemporaryDir dir(QDir::temp().filePath("sw48260 import \u00e9-XXXXXX"));
    QVERIFY(dir.isValid());
#ifdef Q_OS_WIN
    const char *name = "drive 'one'.eds"; // Windows allows no double quote in a file name
#else
    const char *name = "drive \"one\".eds";
#endif
    // For node 3 this gives TPDO1 on 0x183 with 4 bytes and RPDO1 on 0x203 with 2 bytes. TPDO2 has
    // bit 31 set in its Cob-ID, which marks a PDO as not in use.
    const QString sheet = writeTemp(dir, name,
                                    "[DeviceInfo]\nProductName=Drive\n"
                                    "[1800sub1]\nDefaultValue=$NODEID+0x180\n[1A00sub0]\nDefaultValue=1\n"
                                    "[1A00sub1]\nDefaultValue=0x60000020\n"
                                    "[1801sub1]\nDefaultValue=0x80000280+$NODEID\n"
                                    "[1400sub1]\nDefaultValue=0x200+$NODEID\n[1600sub0]\nDefaultValue=1\n"
                                    "[1600sub1]\nDefaultValue=0x60000010\n");
    QVERIFY(!sheet.isEmpty());
    const QString rpdo = dir.filePath("rpdodef.xml");
    const QString tpdo = dir.filePath("Transmit_Pdo.xml");

    // The Cob-IDs depend on $NODEID and neither the sheet nor the command gives a node, so there
    // is no number to write.
    const Outcome noNode = runInProcess({"--import-pdos", dir.path(), sheet});
    QCOMPARE(noNode.code, 1);
    QVERIFY2(noNode.err.contains("$NODEID"), qPrintable(noNode.err));
    QVERIFY(!QFile::exists(rpdo) && !QFile::exists(tpdo));
    // Even the bin folder is left unmade when the import is refused.
    QVERIFY(!QFile::exists(dir.filePath("bin")));

    const Outcome first = runInProcess({"--import-pdos", dir.path(), sheet, "--node-id", "3"});
    QCOMPARE(first.code, 0);
    // The directions cross over: what the device transmits the converter receives, so TPDO1 goes
    // to rpdodef.xml and RPDO1 to Transmit_Pdo.xml.
    QCOMPARE(first.out, QStringLiteral("rpdodef.xml: TPDO1 Cob-ID 0x183, 4 bytes: row 1 added\n"
                                       "rpdodef.xml: TPDO2 skipped: switched off (bit 31 of its Cob-ID)\n"
                                       "Transmit_Pdo.xml: RPDO1 Cob-ID 0x203, 2 bytes: row 1 added\n"));
    const RpdoFile written = readRpdoFile(rpdo);
    // One row, as the switched-off TPDO2 adds none. The size check also guards the rows[0] below.
    QCOMPARE(written.rows.size(), 1);
    QCOMPARE(written.rows[0].cobId, QStringLiteral("0x183"));
    // The mnemonic is put together from the sheet's ProductName and the PDO's name.
    QCOMPARE(written.rows[0].mnemonic, QStringLiteral("Drive TPDO1"));
    // value(0) yields a default row if the table is empty, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(readTpdoFile(tpdo).rows.value(0).onTimer, QStringLiteral("N"));
    // The folder was new: it now builds.
    QVERIFY(QFileInfo(dir.filePath("bin")).isDir());

    // The same QFile is opened again after later imports. It has to be closed in between, because
    // an open QFile refuses a second open.
    QFile before(rpdo);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    // The same sheet and node find row 1 again and update it; a second row for 0x183 would be
    // wrong.
    const Outcome again = runInProcess({"--import-pdos", dir.path(), sheet, "--node-id", "3"});
    QCOMPARE(again.code, 0);
    QVERIFY(again.out.startsWith("rpdodef.xml: TPDO1 Cob-ID 0x183, 4 bytes: row 1 updated\n"));
    QVERIFY(before.open(QIODevice::ReadOnly));
    // An update with equal values must give the same file, byte for byte.
    QCOMPARE(before.readAll(), bytes);
    before.close();

    // Another node makes a second row; a full table refuses both directions.
    QList<RpdoRow> ten;
    for (int i = 0; i < 10; ++i)
        ten << RpdoRow{QString::number(0x300 + i), "1", "", ""};
    // Replaces the table with ten rows, 768 to 777 in decimal. Node 4 would bring 0x184, which is
    // not among them and so would be row 11.
    QVERIFY(writeRpdoFile(rpdo, ten));
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray full = before.readAll();
    before.close();
    // Transmit_Pdo.xml still has room for 0x204, but the import is refused as a whole.
    const Outcome refused = runInProcess({"--import-pdos", dir.path(), sheet, "--node-id", "4"});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.contains("rpdodef.xml: the import makes 11 rows; the table holds 10"),
             qPrintable(refused.err));
    QVERIFY(refused.out.isEmpty());
    QVERIFY(before.open(QIODevice::ReadOnly));
    QCOMPARE(before.readAll(), full);
    // Still only the row for 0x203 from the first import.
    QCOMPARE(readTpdoFile(tpdo).rows.size(), 1);
}

void TestCommandLineImport::says_what_it_leaves_out_data() {
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // {sheet}: the data sheet's path
    QTest::addColumn<QString>("err");
    // The low byte 0x08 is 8 bits, so a TPDO1 with this mapping carries 1 byte.
    const QByteArray mapsOneByte = "[1A00sub0]\nDefaultValue=1\n[1A00sub1]\nDefaultValue=0x60000108\n";
    // Object 1000 is no PDO, although its value would pass for a Cob-ID. Finding nothing to import
    // is a success with exit code 0.
    QTest::newRow("no PDO at all") << QByteArray(
                                          "[DeviceInfo]\nProductName=Bare\n[1000]\nDefaultValue=0x191\n")
                                   << "" << 0 << "{sheet} describes no PDO; nothing imported\n"
                                   << "";
    // Three PDOs need the node ID here, and the expected text is one line for the whole sheet.
    QTest::newRow("no node ID: one line, not one per PDO")
        << QByteArray("[1800sub1]\nDefaultValue=$NODEID+0x180\n") + mapsOneByte +
               "[1400sub1]\nDefaultValue=$NODEID+0x200\n[1401sub1]\nDefaultValue=$NODEID+0x300\n"
        << "" << 1 << ""
        << "SW48260: {sheet} uses $NODEID and names no node ID: give one with --node-id N; nothing "
           "imported\n";
    // 0x181 is written without $NODEID, so node 5 does not turn it into 0x185, and the row's line
    // says so.
    QTest::newRow("a fixed Cob-ID is said on its row")
        << QByteArray("[1800sub1]\nDefaultValue=0x181\n") + mapsOneByte << "5" << 0
        << "rpdodef.xml: TPDO1 Cob-ID 0x181, 1 byte: row 1 added; a fixed Cob-ID: node ID 5 not applied\n"
        << "";
    QTest::newRow("a key twice") << QByteArray("[1800sub1]\nDefaultValue=0x181\nDefaultValue=0x182\n") +
                                        mapsOneByte
                                 << "5" << 1 << ""
                                 << "node.eds:3: DefaultValue is given twice in [1800sub1], at lines 2 and "
                                    "3\nSW48260: nothing imported\n";
}

void TestCommandLineImport::says_what_it_leaves_out() {
    QFETCH(QByteArray, sheet);
    QFETCH(QString, nodeId);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeTemp(dir, "node.eds", sheet);
    QVERIFY(!path.isEmpty());
    QStringList args{"--import-pdos", dir.path(), path};
    // An empty node ID stands for leaving the option out, not for passing an empty value.
    if (!nodeId.isEmpty())
        args << "--node-id" << nodeId;
    const Outcome o = runInProcess(args);
    // The command prints paths with the platform's own separators, while Qt builds them with
    // forward slashes.
    const QString name = QDir::toNativeSeparators(path);
    QCOMPARE(o.err, QString(err).replace("{sheet}", name));
    QCOMPARE(o.out, QString(out).replace("{sheet}", name));
    QCOMPARE(o.code, code);
    // The sheet lies in the target folder itself, so it must be the one file found there when
    // nothing was imported.
    if (code != 0 || out.contains("nothing imported"))
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"node.eds"});
}

void TestCommandLineImport::judges_the_rows_it_would_write_data() {
    QTest::addColumn<QByteArray>("rpdo"); // the tables before, empty: no file
    QTest::addColumn<QByteArray>("tpdo");
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    // A fixed Cob-ID, 0x18A = 394, so these cases need no node ID. The mapping gives 1 byte.
    const QByteArray tpdo1 = "[1800sub1]\nDefaultValue=0x18A\n[1A00sub0]\nDefaultValue=1\n[1A00sub1]\n"
                             "DefaultValue=0x60000008\n";
    // 0x100 lies below the lowest allowed 0x181, but that row was there before and is not touched
    // by the import, so it does not stop it.
    QTest::newRow("a fault of a row it leaves alone is the user's")
        << QByteArray("<rpdodef><row COB-ID=\"0x100\" Dimension=\"8\" TimeOut=\"0\" Mnemonic=\"\"/></rpdodef>")
        << QByteArray() << tpdo1 << 0 << "";
    // 394 is 0x18A in decimal: the clash is found by number, not by spelling. Though only a
    // warning, it stops the import.
    QTest::newRow("a Cob-ID the other table sends")
        << QByteArray()
        << QByteArray("<Trasmit_PDO><row COB-ID=\"394\" Dimension=\"8\" OnTimer=\"N\" Timer=\"0\" "
                      "Mnemonic=\"\"/></Trasmit_PDO>")
        << tpdo1 << 1
        << "Transmit_Pdo.xml:1: warning: Cob-ID 394 is also in rpdodef.xml row 1: the converter would both send "
           "and receive it\nSW48260: nothing imported\n";
    // 0x100 is out of range, and 64 + 1 mapped bits do not fit into 8 bytes. Both faults are
    // reported, not just the first.
    QTest::newRow("every rule a row breaks")
        << QByteArray() << QByteArray()
        << QByteArray("[1800sub1]\nDefaultValue=0x100\n[1A00sub0]\nDefaultValue=2\n[1A00sub1]\n"
                      "DefaultValue=0x60000040\n[1A00sub2]\nDefaultValue=0x60000001\n")
        << 1
        << "rpdodef.xml:1: error: Cob-ID must be between 0x181 and 0x57F\n"
           "rpdodef.xml:1: error: Dimension must be between 1 and 8\nSW48260: nothing imported\n";
}

void TestCommandLineImport::judges_the_rows_it_would_write() {
    QFETCH(QByteArray, rpdo);
    QFETCH(QByteArray, tpdo);
    QFETCH(QByteArray, sheet);
    QFETCH(int, code);
    QFETCH(QString, err);
    QTemporaryDir dir;
    // The sheet gets a folder of its own, so that the target folder holds nothing but tables when
    // its files are counted.
    QTemporaryDir sheetDir;
    QVERIFY(dir.isValid() && sheetDir.isValid());
    // Empty bytes mean that the table does not exist beforehand, which is a different start from
    // an empty table.
    for (const auto &[name, bytes] : {std::pair{"rpdodef.xml", rpdo}, std::pair{"Transmit_Pdo.xml", tpdo}})
        if (!bytes.isEmpty())
            QVERIFY(!writeTemp(dir, QLatin1String(name), bytes).isEmpty());
    const QString path = writeTemp(sheetDir, "node.eds", sheet);
    QVERIFY(!path.isEmpty());

    const Outcome o = runInProcess({"--import-pdos", dir.path(), path});
    QCOMPARE(o.err, err);
    QCOMPARE(o.code, code);
    if (code == 0) {
        // The one case that succeeds starts with one row, and the import adds the second.
        QCOMPARE(readRpdoFile(dir.filePath("rpdodef.xml")).rows.size(), 2);
        return;
    }
    QVERIFY(o.out.isEmpty());
    // Nothing written: the tables as they were, and no other file.
    QCOMPARE(readRpdoFile(dir.filePath("rpdodef.xml")).rows.size(), rpdo.isEmpty() ? 0 : 1);
    QFile kept(dir.filePath("Transmit_Pdo.xml"));
    // A file that does not exist compares as empty bytes, which is also how the data rows write a
    // missing table.
    QCOMPARE(kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray(), tpdo);
    // Adds 1 for each table the case began with, so a file created by the refused import makes the
    // count too high.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), int(!rpdo.isEmpty()) + int(!tpdo.isEmpty()));
}

QTEST_GUILESS_MAIN(TestCommandLineImport)
#include "tst_command_line_import.moc"
