// The same faulty PDO rows through every door: the editor marks them, --check reports them, and
// --import-pdos refuses a data sheet that would make them, all in the same words.
#include "editors/ui/pdo_grid.h"
#include "editors/ui/tests/editor_fixture.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "shell/tests/command_line_runs.h"

#include <memory>

namespace {

// A PDO of the node's data sheet: its communication object's Cob-ID and one mapping entry.
QByteArray pdo(int communication, const char *cobId, const char *mapped) {
    // Section names are the object index in bare hex, so 0x1800 gives [1800sub1]. The mapping
    // object lies 0x200 above its communication object, here [1a00sub0] and [1a00sub1], and sub0 =
    // 1 announces the single entry.
    return QStringLiteral("[%1sub1]\nDefaultValue=%2\n[%3sub0]\nDefaultValue=1\n[%3sub1]\nDefaultValue=%4\n")
        .arg(communication, 0, 16)
        .arg(QLatin1String(cobId))
        .arg(communication + 0x200, 0, 16)
        .arg(QLatin1String(mapped))
        .toLatin1();
}

// The rows as the import writes them: "Cob-ID|Dimension" and the import's own other cells.
QByteArray table(bool receive, const QStringList &rows) {
    // The data sheet speaks from the node's side: what the node transmits is received here, so
    // received rows are named TPDO1, TPDO2 and sent ones RPDO1. An empty list still gives a root
    // element without rows.
    QByteArray xml = receive ? "<rpdodef>" : "<Trasmit_PDO>";
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList c = rows[i].split(u'|');
        const QString name = QStringLiteral("%1PDO%2").arg(receive ? u'T' : u'R').arg(i + 1);
        xml +=
            (receive ? QStringLiteral("<row COB-ID=\"%1\" Dimension=\"%2\" TimeOut=\"0\" Mnemonic=\"%3\"/>")
                     : QStringLiteral("<row COB-ID=\"%1\" Dimension=\"%2\" OnTimer=\"N\" Timer=\"0\" "
                                      "Mnemonic=\"%3\"/>"))
                .arg(c.value(0), c.value(1), name)
                .toUtf8();
    }
    return xml + (receive ? "</rpdodef>" : "</Trasmit_PDO>");
}

} // namespace

class TestRowRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void same_words_at_every_door_data();
    void same_words_at_every_door();
};

void TestRowRules::same_words_at_every_door_data() {
    // The sheet and the two row lists describe the same PDOs twice, so a change to one needs the
    // same change in the other.
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QStringList>("receive"); // the rows the sheet makes: "Cob-ID|Dimension"
    QTest::addColumn<QStringList>("transmit");
    QTest::addColumn<QString>("file"); // where the fault is said
    // Counted from 1, and used both in the printed line and as the grid's row index.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column"); // the editor's marked cell
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("message");
    const int tpdo1 = 0x1800, tpdo2 = 0x1801, rpdo1 = 0x1400;
    // The low byte of a mapping entry is its length in bits: 0x40 is 64 bits, so the Dimension of
    // 8 is valid and the Cob-ID is the only fault.
    QTest::newRow("Cob-ID out of range, received")
        << pdo(tpdo1, "0x100", "0x60000040") << QStringList{"0x100|8"} << QStringList{} << "rpdodef.xml" << 1
        << 1 << "error"
        << "Cob-ID must be between 0x181 and 0x57F";
    // 0x580 is one past the upper limit.
    QTest::newRow("Cob-ID out of range, sent")
        << pdo(rpdo1, "0x580", "0x60000008") << QStringList{} << QStringList{"0x580|1"} << "Transmit_Pdo.xml"
        << 1 << 1 << "error"
        << "Cob-ID must be between 0x181 and 0x57F";
    // 0x48 is 72 bits, hence 9 bytes; 0x181 is the lowest Cob-ID allowed, so it adds no second
    // fault.
    QTest::newRow("a PDO mapping 9 bytes") << pdo(tpdo1, "0x181", "0x60000048") << QStringList{"0x181|9"}
                                           << QStringList{} << "rpdodef.xml" << 1 << 2 << "error"
                                           << "Dimension must be between 1 and 8";
    // The later row carries the mark and the message points back to the earlier one. The lengths
    // differ, 1 and 2 bytes, so the rows share nothing but the Cob-ID.
    QTest::newRow("a Cob-ID twice") << pdo(tpdo1, "0x181", "0x60000008") + pdo(tpdo2, "0x181", "0x60000010")
                                    << QStringList{"0x181|1", "0x181|2"} << QStringList{} << "rpdodef.xml"
                                    << 2 << 1 << "warning"
                                    << "Same Cob-ID as row 1";
    // Each file is fine alone; the clash is expected on the transmit side, naming the receive row.
    QTest::newRow("a Cob-ID both sent and received")
        << pdo(tpdo1, "0x181", "0x60000008") + pdo(rpdo1, "0x181", "0x60000008") << QStringList{"0x181|1"}
        << QStringList{"0x181|1"} << "Transmit_Pdo.xml" << 1 << 1 << "warning"
        << "Cob-ID 0x181 is also in rpdodef.xml row 1: the converter would both send and receive it";
}

void TestRowRules::same_words_at_every_door() {
    QFETCH(QByteArray, sheet);
    QFETCH(QStringList, receive);
    QFETCH(QStringList, transmit);
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, severity);
    QFETCH(QString, message);
    // For the repeated Cob-ID this gives "rpdodef.xml:2: warning: Same Cob-ID as row 1".
    const QString line = QStringLiteral("%1:%2: %3: %4").arg(file).arg(row).arg(severity, message);

    // The editor, headless, on the rows as files.
    EditorFixture f;
    // Both files are written before the editor is built, even when one has no rows, because a
    // fault can depend on the other table.
    EditorFixture::write(f.state.File_RPDO, table(true, receive));
    EditorFixture::write(f.state.File_TPDO, table(false, transmit));
    std::unique_ptr<PdoEditorWindow> editor;
    if (file == QLatin1String("rpdodef.xml"))
        editor = std::make_unique<TFPDOReceive>(f.state, f.services());
    else
        editor = std::make_unique<TFPDOTransmit>(f.state, f.services());
    editor->show();
    QVERIFY(editor->grid()->cellForeground(column, row).isValid());
    // A cell can carry several messages, one per tooltip line, so the expected one has to match a
    // whole line.
    const QStringList tip = editor->grid()->cellToolTip(column, row).split(u'\n');
    QVERIFY2(tip.contains(message), qPrintable(tip.join(u'|')));

    // --check on the same files.
    const Outcome check = runProgram({"--check", f.dir.path()});
    // Warnings are expected to end with 1 just as errors do.
    QCOMPARE(check.code, 1);
    QVERIFY2(check.out.split(u'\n').contains(line), qPrintable(check.out));

    // --import-pdos of a sheet that makes these rows, into an empty configuration.
    QTemporaryDir sheetDir;
    // Starting empty means the reported rows can come from the sheet alone, and whatever is found
    // there afterwards was written by the import.
    QTemporaryDir configuration;
    const QString sheetPath = writeTemp(sheetDir, QStringLiteral("node.eds"), sheet);
    QVERIFY(!sheetPath.isEmpty());
    const Outcome import = runProgram({"--import-pdos", configuration.path(), sheetPath});
    QCOMPARE(import.code, 1);
    // The refusal is expected on standard error, whereas --check puts the same line on standard
    // output.
    QVERIFY2(import.err.split(u'\n').contains(line), qPrintable(import.err));
    QVERIFY(import.err.endsWith(QLatin1String("SW48260: nothing imported\n")));
    QVERIFY(import.out.isEmpty());
    QCOMPARE(QDir(configuration.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

// The editor windows are widgets and need the application object this macro creates; the GUI-less
// variant would not do.
QTEST_MAIN(TestRowRules)
#include "tst_row_rules.moc"
