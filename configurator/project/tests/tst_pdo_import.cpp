/*
 * Checks the way from a CANopen data sheet to the rows of the converter's PDO tables: number
 * parsing, reading PDOs out of EDS, DCF and XDD content, merging them into a table, and the row
 * rules applied afterwards. Data flows from DataSheet through readNodePdos to importNodePdos, and
 * in one test on to importProblems. Directions cross over on the way: the converter's receive
 * table is filled from the node's TPDOs, its transmit table from the node's RPDOs. Errors travel
 * along in the results, so a test can tell a refused sheet from a refused import. The device files
 * come from the test data directory; other sheets are built in place.
 */
#include "project/data_sheet.h"
#include "project/pdo_cells.h"
#include "project/pdo_import.h"
#include "project/pdo_import_check.h"

#include <QTest>

namespace {

// SW_TEST_DATA has to be a string literal from the build, as it is joined to "/" at compile time.
QString data(const char *name) {
    return QStringLiteral(SW_TEST_DATA "/") + QLatin1String(name);
}

// Stops the whole run when a file cannot be read. QVERIFY is no help here, since it returns
// without a value and this function must return a sheet.
DataSheet sheetFrom(const char *name) {
    QString error;
    const auto sheet = DataSheet::read(data(name), &error);
    if (!sheet)
        qFatal("%s", qPrintable(error));
    return *sheet;
}

// What a data sheet's text gives, with a node ID of 10.
NodePdoList pdosOf(const QByteArray &text, PdoTable which = PdoTable::Receive) {
    QString error;
    const auto sheet = DataSheet::parse(text, QStringLiteral("node.eds"), &error);
    if (!sheet) {
        // A parse failure is handed on as a list with no PDOs and one error, so callers need not
        // tell the two stages apart.
        NodePdoList failed;
        failed.errors << error;
        return failed;
    }
    return readNodePdos(*sheet, which, 10);
}

// Each PDO as "name outcome Cob-ID bytes", outcome 0 import, 1 switched off, 2 maps nothing.
QStringList summarise(const NodePdoList &list) {
    // The Cob-ID is printed in lower-case hex without padding: TPDO1 at 0x18A with 4 bytes to
    // import becomes "TPDO1 0 0x18a 4".
    QStringList s;
    for (const NodePdo &p : list.pdos)
        s << QStringLiteral("%1 %2 0x%3 %4")
                 .arg(p.name)
                 .arg(int(p.outcome))
                 .arg(p.cobId, 0, 16)
                 .arg(p.dimension);
    return s;
}

} // namespace

class TestPdoImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a slot ending in _data before its namesake, then runs the namesake once for
    // each row. The two names must therefore stay paired.
    void numbers_data();
    void numbers();
    void eds_with_a_given_node_id();
    void eds_without_node_id_asks_for_one();
    void dcf_values_and_node_id_win();
    void given_node_id_beats_the_commissioned_one();
    void second_import_changes_nothing();
    void existing_row_is_updated_in_place();
    void all_or_nothing_data();
    void all_or_nothing();
    void refused_by_the_row_rules_data();
    void refused_by_the_row_rules();
    void malformed_sheets_data();
    void malformed_sheets();
    void huge_sheet_is_refused();
    void each_form_gives_the_rows_it_implies_data();
    void each_form_gives_the_rows_it_implies();
    void one_device_as_eds_and_as_xdd_gives_the_same_rows();
};

void TestPdoImport::numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value"); // -1: not a number
    QTest::addColumn<bool>("usesNodeId");
    QTest::newRow("decimal") << "385" << qint64(385) << false;
    QTest::newRow("hex") << "0x181" << qint64(0x181) << false;
    QTest::newRow("hex upper prefix") << "0X1a" << qint64(0x1A) << false;
    // A leading 0 means base 8, so 017 is 15, and "09" further down is no number at all.
    QTest::newRow("octal") << "017" << qint64(15) << false;
    QTest::newRow("zero") << "0" << qint64(0) << false;
    // The test passes 7 as the node ID, so this is 0x187. The node ID may stand on either side of
    // the plus, in either case and with blanks around it.
    QTest::newRow("node first") << "$NODEID+0x180" << qint64(0x180 + 7) << true;
    QTest::newRow("node last, blanks") << " 0x180 + $nodeid " << qint64(0x180 + 7) << true;
    // The largest value accepted. One more bit is refused, and so is a sum that leaves 32 bits,
    // such as 0xFFFFFFFF + 7; it must not wrap round to 6.
    QTest::newRow("all 32 bits") << "0xFFFFFFFF" << qint64(0xFFFFFFFF) << false;
    QTest::newRow("33 bits") << "0x100000000" << qint64(-1) << false;
    QTest::newRow("sum beyond 32 bits") << "0xFFFFFFFF+$NODEID" << qint64(-1) << false;
    QTest::newRow("octal 9") << "09" << qint64(-1) << false;
    QTest::newRow("prefix only") << "0x" << qint64(-1) << false;
    QTest::newRow("empty") << "" << qint64(-1) << false;
    QTest::newRow("dangling plus") << "0x180+" << qint64(-1) << false;
    QTest::newRow("word") << "none" << qint64(-1) << false;
    QTest::newRow("node twice") << "$NODEID+$NODEID" << qint64(-1) << false;
    // The -1 in the value column stands for a refusal here too; the text is not expected to be
    // read as minus one.
    QTest::newRow("negative") << "-1" << qint64(-1) << false;
    // The two bytes are U+0663, a digit to Unicode but not to a data sheet: ASCII digits alone
    // count.
    QTest::newRow("arabic digits") << QString::fromUtf8("\xD9\xA3") << qint64(-1) << false;
}

void TestPdoImport::numbers() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(bool, usesNodeId);
    bool uses = false;
    QString why;
    const auto n = dataSheetNumber(text, 7, &uses, &why);
    // A refused text must also be quoted in the reason, without its outer blanks, so that the user
    // can find it in the sheet.
    if (value < 0) {
        QVERIFY(!n);
        QVERIFY(why.contains(text.trimmed()));
        return;
    }
    QVERIFY2(n, qPrintable(why));
    QCOMPARE(qint64(*n), value);
    QCOMPARE(uses, usesNodeId);
}

void TestPdoImport::eds_with_a_given_node_id() {
    const DataSheet sheet = sheetFrom("servo_x2.eds");
    // Asks for the receive table and so gets the node's TPDOs. With node ID 10, a Cob-ID of
    // $NODEID+0x180 becomes 0x18A.
    const NodePdoList sent = readNodePdos(sheet, PdoTable::Receive, 10);
    QVERIFY2(sent.errors.isEmpty(), qPrintable(sent.errors.join('\n')));
    // Dummy and one-bit entries count; bit 30 is ignored; 42 bits round up to 6 bytes.
    QCOMPARE(summarise(sent),
             (QStringList{"TPDO1 0 0x18a 4", "TPDO2 0 0x28a 6", "TPDO3 1 0x0 0", "TPDO4 2 0x48a 0"}));
    QCOMPARE(sent.pdos.first().mnemonic, QStringLiteral("Servo drive X2 TPDO1"));

    // The same sheet seen from the other side: the transmit table takes the node's RPDOs, here
    // 0x200 + 10 = 0x20A.
    const NodePdoList received = readNodePdos(sheet, PdoTable::Transmit, 10);
    QVERIFY(received.errors.isEmpty());
    QCOMPARE(summarise(received), (QStringList{"RPDO1 0 0x20a 3", "RPDO2 0 0x30a 8"}));

    // The two PDOs to import become rows; the other two leave just a line in the summary. Cells
    // carry the Cob-ID in upper-case hex, messages in lower case. The third cell, the TimeOut,
    // starts at 0 in a new row.
    const PdoImport table = importNodePdos({}, PdoTable::Receive, sent, 10, "rpdodef.xml");
    QVERIFY(table.errors.isEmpty());
    QCOMPARE(table.rows, (QList<QStringList>{{"0x18A", "4", "0", "Servo drive X2 TPDO1"},
                                             {"0x28A", "6", "0", "Servo drive X2 TPDO2"}}));
    QCOMPARE(table.summary, (QStringList{"rpdodef.xml: TPDO1 Cob-ID 0x18a, 4 bytes: row 1 added",
                                         "rpdodef.xml: TPDO2 Cob-ID 0x28a, 6 bytes: row 2 added",
                                         "rpdodef.xml: TPDO3 skipped: switched off (bit 31 of its Cob-ID)",
                                         "rpdodef.xml: TPDO4 skipped: maps nothing"}));
    // Transmit rows have one cell more than receive rows, the "N" in third place, so the two kinds
    // of row cannot be swapped.
    const PdoImport transmit = importNodePdos({}, PdoTable::Transmit, received, 10, "Transmit_Pdo.xml");
    QCOMPARE(transmit.rows, (QList<QStringList>{{"0x20A", "3", "N", "0", "Servo drive X2 RPDO1"},
                                                {"0x30A", "8", "N", "0", "Servo drive X2 RPDO2"}}));
}

// Without a node ID the reader sets nodeIdNeeded besides reporting the error, so a caller can ask
// for the ID instead of just failing. An import of such a list must hand the table back as it was,
// with an empty summary.
void TestPdoImport::eds_without_node_id_asks_for_one() {
    const NodePdoList sent = readNodePdos(sheetFrom("servo_x2.eds"), PdoTable::Receive, std::nullopt);
    QVERIFY(sent.nodeIdNeeded);
    QVERIFY(!sent.errors.isEmpty());
    QVERIFY2(sent.errors.first().startsWith("servo_x2.eds:"), qPrintable(sent.errors.first()));
    QVERIFY(sent.errors.first().contains("$NODEID"));
    const PdoImport table =
        importNodePdos({{"0x181", "1", "", "kept"}}, PdoTable::Receive, sent, 10, "rpdodef.xml");
    QCOMPARE(table.rows, (QList<QStringList>{{"0x181", "1", "", "kept"}}));
    QVERIFY(table.summary.isEmpty());
}

void TestPdoImport::dcf_values_and_node_id_win() {
    // No node ID is passed, so the 5 must come from the file itself: 0x180 + 5 = 0x185. The
    // configured values count as well: TPDO1 has 3 bytes here against 4 in the EDS, and TPDO3 is
    // switched on.
    const NodePdoList sent = readNodePdos(sheetFrom("servo_x2_node5.dcf"), PdoTable::Receive, std::nullopt);
    QVERIFY2(sent.errors.isEmpty(), qPrintable(sent.errors.join('\n')));
    QCOMPARE(summarise(sent),
             (QStringList{"TPDO1 0 0x185 3", "TPDO2 0 0x285 6", "TPDO3 0 0x385 2", "TPDO4 2 0x485 0"}));
}

void TestPdoImport::given_node_id_beats_the_commissioned_one() {
    // An ID passed by the caller wins over the file's 5: 0x200 + 0x20 gives 0x220, where the
    // file's own would give 0x205.
    const NodePdoList sent = readNodePdos(sheetFrom("servo_x2_node5.dcf"), PdoTable::Transmit, 0x20);
    QCOMPARE(summarise(sent), (QStringList{"RPDO1 0 0x220 3", "RPDO2 0 0x320 8"}));
}

// Rows are matched by Cob-ID, so importing into the first result finds its rows again instead of
// appending copies. The summary still says "updated", although no cell differs.
void TestPdoImport::second_import_changes_nothing() {
    const NodePdoList sent = readNodePdos(sheetFrom("servo_x2.eds"), PdoTable::Receive, 10);
    const PdoImport first = importNodePdos({}, PdoTable::Receive, sent, 10, "rpdodef.xml");
    const PdoImport second = importNodePdos(first.rows, PdoTable::Receive, sent, 10, "rpdodef.xml");
    QVERIFY(second.errors.isEmpty());
    QCOMPARE(second.rows, first.rows);
    QVERIFY(second.summary.first().endsWith("row 1 updated"));
}

void TestPdoImport::existing_row_is_updated_in_place() {
    const NodePdoList sent = readNodePdos(sheetFrom("servo_x2.eds"), PdoTable::Receive, 10);
    // The same Cob-ID written another way; its TimeOut and its place stay.
    const QList<QStringList> table{{"0x300", "1", "50", "other"}, {"650", "8", "250", "old name"}};
    const PdoImport result = importNodePdos(table, PdoTable::Receive, sent, 10, "rpdodef.xml");
    QCOMPARE(result.rows, (QList<QStringList>{{"0x300", "1", "50", "other"},
                                              {"650", "6", "250", "Servo drive X2 TPDO2"},
                                              {"0x18A", "4", "0", "Servo drive X2 TPDO1"}}));
}

void TestPdoImport::all_or_nothing_data() {
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<QStringList>("reasons");
    const QByteArray good = "[1800sub1]\nDefaultValue=0x181\n[1A00sub0]\nDefaultValue=1\n[1A00sub1]\n"
                            "DefaultValue=0x60000008\n";
    // The ten rows in the table use 0x201 to 0x20A. 0x181 matches none of them and would need an
    // eleventh row.
    QTest::newRow("table full") << good << 10
                                << QStringList{"rpdodef.xml: the import makes 11 rows; the table holds 10"};
    // 0x20000281 has bit 29 set and is refused here. 0x600 fits into 11 bits, so this step gives
    // no reason for it and the list holds one entry.
    QTest::newRow("29-bit identifier and one too wide for its row: the first said here")
        << good + "[1801sub1]\nDefaultValue=0x20000281\n[1802sub1]\nDefaultValue=0x600\n"
        << 0
        << QStringList{
               "node.eds:7: TPDO2: cannot be imported: a 29-bit identifier (bit 29 of Cob-ID 0x20000281)"};
    // 0x1000281 has bit 24 set, beyond the 11 bits of a base identifier, while bit 29 does not
    // mark it as an extended one.
    QTest::newRow("bits 11 to 28") << good + "[1801sub1]\nDefaultValue=0x1000281\n"
                                   << 0
                                   << QStringList{
                                          "node.eds:7: TPDO2: cannot be imported: bits 11 to 28 of Cob-ID "
                                          "0x1000281 are set"};
}

void TestPdoImport::all_or_nothing() {
    QFETCH(QByteArray, sheet);
    QFETCH(int, tableRows);
    QFETCH(QStringList, reasons);
    QList<QStringList> table;
    for (int i = 0; i < tableRows; ++i)
        table << QStringList{QString::number(0x201 + i), "1", "", ""};
    const PdoImport result = importNodePdos(table, PdoTable::Receive, pdosOf(sheet), 10, "rpdodef.xml");
    QCOMPARE(result.errors, reasons);
    // The table must come back unchanged even though the sheet's first PDO is good: one refusal
    // without the partial flag holds back the whole import.
    QCOMPARE(result.rows, table);
    QVERIFY(result.summary.isEmpty());
}

// These sheets pass the import itself; their faults show when the resulting rows are checked. The
// two table columns are the state before the import, and the lines are what the report should say.
void TestPdoImport::refused_by_the_row_rules_data() {
    using Rows = QList<QStringList>;
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<Rows>("receive");  // the table imported into, before
    QTest::addColumn<Rows>("transmit"); // the other table
    QTest::addColumn<QStringList>("lines");
    // Builds a PDO with one mapped object from its number, counted from 0. pdo(1, "0x181",
    // "0x60000008") gives [1801sub1] with the Cob-ID, [1a01sub0] with 1 and [1a01sub1] with the
    // mapping. The indexes come out in lower-case hex.
    auto pdo = [](int n, const char *cob, const char *mapped) {
        return QStringLiteral("[%1sub1]\nDefaultValue=%2\n[%3sub0]\nDefaultValue=1\n[%3sub1]\nDefaultValue=%4\n")
            .arg(0x1800 + n, 0, 16)
            .arg(QLatin1String(cob))
            .arg(0x1A00 + n, 0, 16)
            .arg(QLatin1String(mapped))
            .toLatin1();
    };
    // The low byte of the mapping is the length in bits: 0x40 is 64 bits or 8 bytes, the full
    // payload of a CAN frame.
    QTest::newRow("sound") << pdo(0, "0x181", "0x60000040") << Rows{} << Rows{} << QStringList{};
    QTest::newRow("Cob-ID below the range")
        << pdo(0, "0x100", "0x60000040") << Rows{} << Rows{} << QStringList{"rpdodef.xml:1: error: cob"};
    // 0x48 is 72 bits or 9 bytes, one more than a classic CAN frame carries.
    QTest::newRow("nine bytes") << pdo(0, "0x181", "0x60000048") << Rows{} << Rows{}
                                << QStringList{"rpdodef.xml:1: error: dim"};
    // Both PDOs get a row of their own; the second is not folded into the first. The warning
    // stands at row 2 and points back to row 1.
    QTest::newRow("two PDOs, one Cob-ID") << pdo(0, "0x181", "0x60000008") + pdo(1, "0x181", "0x60000008")
                                          << Rows{} << Rows{} << QStringList{"rpdodef.xml:2: warning: same 1"};
    // 385 is 0x181, so the clash is found by value, not by spelling. The line belongs to the
    // transmit file although the import wrote to the receive table: it must be kept, not filtered
    // out by file name.
    QTest::newRow("sent and received, said where the check says it")
        << pdo(0, "0x181", "0x60000008") << Rows{} << Rows{{"385", "8", "N", "0", ""}}
        << QStringList{"Transmit_Pdo.xml:1: warning: both 385 rpdodef.xml 1"};
    // The first row's 0x100 is out of range, as the case above shows, but the import adds 0x182
    // and does not touch that row, so nothing is reported.
    QTest::newRow("a fault of a row left alone is not the import's")
        << pdo(0, "0x182", "0x60000008") << Rows{{"0x100", "8", "0", ""}, {"0x300", "8", "0", ""}} << Rows{}
        << QStringList{};
    // The row was already at fault with 0 bytes. The import matches it by Cob-ID and writes 9
    // bytes, so the fault now counts as the import's.
    QTest::newRow("a row updated is the import's, whatever it held")
        << pdo(0, "0x181", "0x60000048") << Rows{{"385", "0", "0", ""}} << Rows{}
        << QStringList{"rpdodef.xml:1: error: dim"};
}

void TestPdoImport::refused_by_the_row_rules() {
    QFETCH(QByteArray, sheet);
    QFETCH(QList<QStringList>, receive);
    QFETCH(QList<QStringList>, transmit);
    QFETCH(QStringList, lines);
    ConfigurationFiles files;
    // The transmit table is filled by hand, so its state is set to Loaded by hand as well, as if
    // it had been read from a file.
    files.tpdo.state = ProjectXml::State::Loaded;
    for (const QStringList &cells : transmit)
        files.tpdo.rows << tpdoRowOfCells(cells);
    ConfigurationCheckTexts texts;
    texts.receive = texts.transmit = {"!! cob", "!! dim", "!! time", "same %1", "both %1 %2 %3"};

    const PdoImport import = importNodePdos(receive, PdoTable::Receive, pdosOf(sheet), 10, "rpdodef.xml");
    // The import must succeed first; otherwise the report below would say nothing about the row
    // rules.
    QVERIFY2(import.errors.isEmpty(), qPrintable(import.errors.join(u'\n')));
    // The check is given both the table as it was and the import's result, since it has to tell
    // rows the import wrote from rows it left alone.
    QCOMPARE(ConfigurationReport{importProblems(files, PdoTable::Receive, receive, import, texts)}.lines(), lines);
}

// Each case names the one message expected first, with the line it points to. A section that is
// there but has no value is named by its heading's line; one that is not described at all has no
// line to give.
void TestPdoImport::malformed_sheets_data() {
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("error");
    QTest::newRow("section without values") << QByteArray("[1800]\n\n[1800sub1]\nParameterName=COB-ID\n")
                                            << "node.eds:3: TPDO1: Cob-ID [1800SUB1] has no value";
    QTest::newRow("Cob-ID not described")
        << QByteArray("[1800]\nObjectType=9\n") << "node.eds: TPDO1: Cob-ID [1800SUB1] is not described";
    QTest::newRow("not a number") << QByteArray("[1800sub1]\nDefaultValue=0x18G\n")
                                  << "node.eds:2: TPDO1: Cob-ID \"0x18G\" is not a number";
    QTest::newRow("mapping entry not a number")
        << QByteArray(
               "[1800sub1]\nDefaultValue=0x181\n[1A00sub0]\nDefaultValue=1\n[1A00sub1]\nDefaultValue=x\n")
        << "node.eds:6: TPDO1: mapping entry \"x\" is not a number";
    QTest::newRow("mapping entry missing")
        << QByteArray(
               "[1800sub1]\nDefaultValue=0x181\n[1A00sub0]\nDefaultValue=2\n[1A00sub1]\nDefaultValue=8\n")
        << "node.eds: TPDO1: mapping entry [1A00SUB2] is not described";
    // 0xFFFFFFFF has to be read as unsigned, giving 4294967295, and refused by the limit before
    // anyone looks for that many entries.
    QTest::newRow("mapping count above 64")
        << QByteArray("[1800sub1]\nDefaultValue=0x181\n[1A00sub0]\nDefaultValue=0xFFFFFFFF\n")
        << "node.eds:3: TPDO1: maps 4294967295 entries; at most 64 are possible";
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop: 11 bytes of heading, then 7 + 1 + 8.
    QTest::newRow("binary content")
        << QByteArray("[1800sub1]\nDefault\0Value=1\n", 27)
        << "node.eds:2: binary content (control character 0x00); not a data sheet";
    QTest::newRow("heading unclosed")
        << QByteArray("[FileInfo\n") << "node.eds:1: a section heading without its closing ']'";
    QTest::newRow("stray line") << QByteArray("[FileInfo]\r\njust words\r\n")
                                << "node.eds:2: neither a section heading, a key=value line nor a comment";
    QTest::newRow("value before any section")
        << QByteArray("; c\nA=1\n") << "node.eds:2: a value before the first section";
    const QByteArray cob = "[1800sub1]\nDefaultValue=0x181\n[1A00]\nObjectType=0x8\n";
    QTest::newRow("compact: NrOfEntries says otherwise")
        << cob + "CompactSubObj=2\n[1A00Value]\nNrOfEntries=3\n1=0x60000108\n2=0x60000208\n"
        << "node.eds:7: TPDO1: [1A00Value] declares NrOfEntries=3 and gives 2";
    QTest::newRow("compact: a sub-index beyond CompactSubObj")
        << cob + "CompactSubObj=1\n[1A00Value]\n1=0x60000108\n2=0x60000208\n"
        << "node.eds:8: TPDO1: [1A00Value] names sub-index \"2\"; [1A00] has 1 to 1";
    QTest::newRow("compact: entry with no value anywhere")
        << cob + "CompactSubObj=2\n[1A00Value]\n1=0x60000108\n"
        << "node.eds:3: TPDO1: mapping entry 2 of [1A00] (CompactSubObj) has no value, in [1A00Value] or "
           "the object's own";
    // 0x100 is 256: a valid number, but beyond the 254 sub-indexes an object can have.
    QTest::newRow("compact: CompactSubObj not a count")
        << cob + "CompactSubObj=0x100\n"
        << "node.eds:5: TPDO1: CompactSubObj \"0x100\" of [1A00] is not a count from 1 to 254";
    QTest::newRow("CompactPDO, NrOfTXPDO not a number")
        << QByteArray("[DeviceInfo]\nCompactPDO=1\nNrOfTXPDO=two\n")
        << "node.eds:3: NrOfTXPDO: \"two\" is not a number";
    // Sections are compared by the object they name, so sub1 and SUB01 are the same one, whatever
    // the case and leading zero.
    QTest::newRow("one object's section twice, spelled two ways")
        << QByteArray("[1800sub1]\nDefaultValue=0x181\n\n[1800SUB01]\nDefaultValue=0x182\n")
        << "node.eds:4: section [1800SUB01] is given twice, at lines 1 and 4";
    QTest::newRow("a section twice") << QByteArray("[DeviceInfo]\n[FileInfo]\n[deviceinfo]\n")
                                     << "node.eds:3: section [deviceinfo] is given twice, at lines 1 and 3";
    // Both values are 0x181, and the sheet is still refused: a repeated key is an error even when
    // nothing conflicts.
    QTest::newRow("a key twice, case aside")
        << QByteArray("[1800sub1]\nDefaultValue=0x181\ndefaultvalue=0x181\n")
        << "node.eds:3: defaultvalue is given twice in [1800sub1], at lines 2 and 3";
    // XML under an INI name: the content decides.
    const QByteArray xml = "<ISO15745ProfileContainer><ISO15745Profile><ProfileBody><ApplicationLayers>"
                           "<CANopenObjectList>\n";
    const QByteArray xmlEnd = "</CANopenObjectList></ApplicationLayers></ProfileBody></ISO15745Profile>"
                              "</ISO15745ProfileContainer>";
    QTest::newRow("XML: uniqueIDRef to nothing")
        << xml +
               "<CANopenObject index=\"1800\">\n<CANopenSubObject subIndex=\"01\" uniqueIDRef=\"P1\"/>"
               "</CANopenObject>" +
               xmlEnd
        << "node.eds:3: uniqueIDRef \"P1\" names no parameter";
    // chopped(27) takes off the closing root tag, 27 characters long, so that the parameter list
    // can go inside the root before it is closed again. Change the root's name and this count must
    // follow.
    QTest::newRow("XML: a value both as attribute and through uniqueIDRef")
        << xml +
               "<CANopenObject index=\"1800\">\n<CANopenSubObject subIndex=\"1\" defaultValue=\"0x181\" "
               "uniqueIDRef=\"P1\"/></CANopenObject>" +
               xmlEnd.chopped(27) +
               "<parameterList>\n<parameter uniqueID=\"P1\"><defaultValue value=\"0x182\"/></parameter>"
               "</parameterList></ISO15745ProfileContainer>"
        << "node.eds:3: a value both here and in parameter \"P1\" at line 4";
    // "01" and "1" are one sub-index, and the equal values do not excuse the second description.
    QTest::newRow("XML: one sub-index twice")
        << xml +
               "<CANopenObject index=\"1800\">\n<CANopenSubObject subIndex=\"01\" defaultValue=\"0x181\"/>\n"
               "<CANopenSubObject subIndex=\"1\" defaultValue=\"0x181\"/></CANopenObject>" +
               xmlEnd
        << "node.eds:4: sub-index 1 of object 1800 is described twice, at lines 3 and 4";
    QTest::newRow("XML: Cob-ID with no value")
        << xml + "<CANopenObject index=\"1800\">\n<CANopenSubObject subIndex=\"01\"/></CANopenObject>" +
               xmlEnd
        << "node.eds:3: TPDO1: Cob-ID [1800SUB1] has no value";
    QTest::newRow("XML: a document type declaration")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY a \"b\">]>\n<x/>")
        << "node.eds: line 2, column 1: a document type declaration is not accepted";
    // The byte order mark and the blanks before the first tag must not keep the content from being
    // taken as XML; the message then names the root it found.
    QTest::newRow("XML: not a device description")
        << QByteArray("\xEF\xBB\xBF  <rpdodef/>")
        << "node.eds:1: XML whose root is <rpdodef>, not a CANopen device description";
    // The copy is needed because replace() changes the array in place and xml is const. 200 is
    // refused although the Cob-ID 0x181 does not use the node ID at all.
    QTest::newRow("XML: bad commissioned node ID")
        << QByteArray(xml).replace("<ApplicationLayers>",
                                   "<NetworkManagement>\n<deviceCommissioning nodeID=\"200\"/>"
                                   "</NetworkManagement><ApplicationLayers>") +
               "<CANopenObject index=\"1800\"><CANopenSubObject subIndex=\"01\" defaultValue=\"0x181\"/>"
               "</CANopenObject>" +
               xmlEnd
        << "node.eds:2: NodeID \"200\" is not a node ID from 1 to 127";
    QTest::newRow("bad commissioned node ID")
        << QByteArray("[DeviceComissioning]\nNodeID=200\n[1800sub1]\nDefaultValue=0x181\n")
        << "node.eds:2: NodeID \"200\" is not a node ID from 1 to 127";
}

void TestPdoImport::malformed_sheets() {
    QFETCH(QByteArray, sheet);
    QFETCH(QString, error);
    QString parseError;
    // parseEither chooses between INI and XML by content, which lets the XML cases run under the
    // name node.eds. Some faults stop the parser and others show up when the PDOs are read; both
    // end up in the same list.
    const auto parsed = DataSheet::parseEither(sheet, QStringLiteral("node.eds"), &parseError);
    NodePdoList list;
    if (parsed)
        list = readNodePdos(*parsed, PdoTable::Receive, std::nullopt);
    else
        list.errors << parseError;
    QVERIFY2(!list.errors.isEmpty(), qPrintable(error));
    QCOMPARE(list.errors.first(), error);
}

void TestPdoImport::huge_sheet_is_refused() {
    QByteArray huge("[FileInfo]\n");
    // The heading pushes the size 11 bytes over the limit. The filler is one long comment line, so
    // size is the sole reason to refuse it.
    huge += QByteArray(DataSheet::MaxFileSize, ';');
    QString error;
    QVERIFY(!DataSheet::parse(huge, QStringLiteral("big.eds"), &error));
    QVERIFY2(error.startsWith("big.eds: larger than"), qPrintable(error));
}

void TestPdoImport::each_form_gives_the_rows_it_implies_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("receive");      // the converter's receive table: the node's TPDOs
    QTest::addColumn<int>("nodeId");        // 0: none given
    QTest::addColumn<QStringList>("lines"); // the summary, or the reasons when nothing is imported
    // TPDO1 follows the node ID, 0x180 + 10 = 0x18A. TPDO2 has a constant Cob-ID, 0x281, and the
    // summary says so, because the given node ID had no effect on it.
    QTest::newRow("compact ARRAY and RECORD mappings")
        << "compact_io.eds" << true << 10
        << QStringList{"rpdodef.xml: TPDO1 Cob-ID 0x18a, 4 bytes: row 1 added",
                       "rpdodef.xml: TPDO2 Cob-ID 0x281, 3 bytes: row 2 added; a fixed Cob-ID: node ID 10 "
                       "not applied"};
    QTest::newRow("compact RECORD from the object's own value")
        << "compact_io.eds" << false << 10
        << QStringList{"Transmit_Pdo.xml: RPDO1 Cob-ID 0x20a, 1 byte: row 1 added"};
    // The PDOs are implied rather than described and start switched off, so they give no rows and
    // need no node ID.
    QTest::newRow("CompactPDO only")
        << "compact_pdo_only.eds" << true << 0
        << QStringList{"rpdodef.xml: TPDO1 skipped: implied by CompactPDO, it starts switched off",
                       "rpdodef.xml: TPDO2 skipped: implied by CompactPDO, it starts switched off"};
    // Shared by the two XDD files: values written as attributes and values reached through
    // uniqueIDRef must give the same lines.
    const QStringList ioReceive{"rpdodef.xml: TPDO1 Cob-ID 0x18a, 3 bytes: row 1 added",
                                "rpdodef.xml: TPDO2 skipped: switched off (bit 31 of its Cob-ID)"};
    const QStringList ioTransmit{"Transmit_Pdo.xml: RPDO1 Cob-ID 0x20a, 3 bytes: row 1 added"};
    QTest::newRow("XDD, values as attributes") << "io_unit.xdd" << true << 10 << ioReceive;
    QTest::newRow("XDD, actualValue over defaultValue") << "io_unit.xdd" << false << 10 << ioTransmit;
    QTest::newRow("XDD, values through uniqueIDRef") << "io_unit_refs.xdd" << true << 10 << ioReceive;
    QTest::newRow("XDD, actualValue through uniqueIDRef") << "io_unit_refs.xdd" << false << 10 << ioTransmit;
    QTest::newRow("XDD without a node ID")
        << "io_unit_refs.xdd" << true << 0
        << QStringList{"io_unit_refs.xdd:50: uses $NODEID, and no node ID is known"};
    QTest::newRow("a key given twice")
        << "twice.eds" << true << 10
        << QStringList{"twice.eds:13: DefaultValue is given twice in [1A00sub1], "
                       "at lines 12 and 13"};
    // An empty list means that there was nothing to import and also nothing to complain about.
    QTest::newRow("CompactPDO with no receive PDO") << "compact_pdo_only.eds" << false << 0 << QStringList{};
}

void TestPdoImport::each_form_gives_the_rows_it_implies() {
    QFETCH(QString, file);
    QFETCH(bool, receive);
    QFETCH(int, nodeId);
    QFETCH(QStringList, lines);
    QString error;
    // The string behind qPrintable lives until the end of this statement, long enough for data()
    // to build the path from it.
    const auto sheet = DataSheet::read(data(qPrintable(file)), &error);
    // A file refused at reading must be one whose row expects exactly that error; any other row
    // fails here.
    if (!sheet) {
        QCOMPARE(QStringList{error}, lines);
        return;
    }
    const PdoTable kind = receive ? PdoTable::Receive : PdoTable::Transmit;
    // 0 is not a valid node ID, so the column can use it for "none given".
    const NodePdoList pdos = readNodePdos(*sheet, kind, nodeId ? std::optional<int>(nodeId) : std::nullopt);
    const PdoImport result = importNodePdos({}, kind, pdos, 10, receive ? "rpdodef.xml" : "Transmit_Pdo.xml");
    QCOMPARE(result.errors.isEmpty() ? result.summary : result.errors, lines);
}

void TestPdoImport::one_device_as_eds_and_as_xdd_gives_the_same_rows() {
    for (PdoTable kind : {PdoTable::Receive, PdoTable::Transmit}) {
        QList<PdoImport> results;
        for (const char *file : {"io_unit.eds", "io_unit.xdd", "io_unit_refs.xdd"}) {
            // The table is called "table" for all three files. Summary lines start with this name
            // and not with the sheet's, which is what makes them comparable.
            const PdoImport r = importNodePdos({{"0x300", "1", "0", "0", "kept"}}, kind,
                                               readNodePdos(sheetFrom(file), kind, 10), 10, "table");
            QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
            results << r;
        }
        // More than the one starting row is required, or three imports that added nothing would
        // pass as equal.
        QVERIFY(results[0].rows.size() > 1);
        for (const PdoImport &r : results) {
            QCOMPARE(r.rows, results[0].rows);
            QCOMPARE(r.summary, results[0].summary);
        }
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPdoImport)
#include "tst_pdo_import.moc"
