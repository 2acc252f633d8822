/*
 * Drives the transmit PDO editor through its own widgets and checks both what the grid shows and
 * what OK writes. A test first writes the XML files it needs through an EditorFixture, then builds
 * and shows the editor, edits cells or clicks buttons, and reads the result back. Grid rows and
 * file rows are both turned into the same pipe-joined text, so one list of strings can serve as
 * file input, expected grid and expected output. Messages are not answered by hand: the fixture
 * collects them, and the tests compare their texts.
 */
#include "editors/ui/pdo_grid.h"
#include "editors/ui/tests/editor_fixture.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"

#include <QPushButton>

namespace {

// The order matches grid columns 1 to 5 and the fields of tpdoXml, which is what makes fileRows
// and gridRows comparable string by string.
const QStringList kAttributes = {QStringLiteral("COB-ID"), QStringLiteral("Dimension"),
                                 QStringLiteral("OnTimer"), QStringLiteral("Timer"),
                                 QStringLiteral("Mnemonic")};

// Writes a general parameter file holding nothing but the device type, which is the one value
// these tests vary in it.
void writeGeneration(EditorFixture &f, const QByteArray &deviceType) {
    f.write(f.state.File_ParGen,
            "<GeneralParameter><Device_Type>" + deviceType + "</Device_Type></GeneralParameter>");
}

// Rows given as "cob|dim|ontimer|timer|mnemonic".
QByteArray tpdoXml(const QStringList &rows) {
    QByteArray xml = "<Trasmit_PDO>";
    for (const QString &r : rows) {
        // Fields missing at the end of a row become empty attributes through value(). The texts go
        // in unescaped, so a row must not contain quotes, ampersands or angle brackets.
        const QStringList v = r.split(QLatin1Char('|'));
        xml += QStringLiteral(
                   "<row COB-ID=\"%1\" Dimension=\"%2\" OnTimer=\"%3\" Timer=\"%4\" Mnemonic=\"%5\"/>")
                   .arg(v.value(0), v.value(1), v.value(2), v.value(3), v.value(4))
                   .toUtf8();
    }
    return xml + "</Trasmit_PDO><!--SW_VERSION = 2.102-->";
}

// Reads the first rows below the heading, which is grid row 0. A hidden column is included too, so
// the hidden timing texts can be checked.
QStringList gridRows(const PdoGrid *g, int count) {
    QStringList out;
    for (int r = 1; r <= count; ++r) {
        QStringList cells;
        // Starts at 1 to leave out the row number in column 0; cellText takes the column first,
        // then the row.
        for (int c = 1; c < g->gridColumnCount(); ++c)
            cells << g->cellText(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList fileRows(const EditorFixture &f) {
    QStringList out;
    for (const QStringList &r : EditorFixture::rows(f.state.File_TPDO, kAttributes))
        out << r.join(QLatin1Char('|'));
    return out;
}

// The button is looked up by object name. A name that does not exist gives a null pointer and
// crashes the test instead of failing it.
void click(QWidget &w, const char *button) {
    w.findChild<QPushButton *>(QString::fromLatin1(button))->click();
}

// Takes the grid's row number, counted from 1. The model has neither heading row nor number
// column, so grid column 3, row 2 is model row 1, column 2. The column must be visible, or there
// is no cell rectangle to click.
void clickBox(PdoGrid *g, int row) {
    const QRect cell = g->visualRect(g->model()->index(row - 1, 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// Qt Test runs the private slots as tests and feeds layout and validation from the _data slot of
// the same name. A fixture is built inside the test function, so no files or messages carry over
// from one data row to the next.
class TestPdoTransmit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void validation_data();
    void validation();
    void check_box_texts();
    void hidden_timing_moves_and_is_written_back();
    void delete_moves_check_states();
    void unreadable_par_gen_keeps_every_row();
    void cob_id_of_the_other_table_is_marked_as_a_repeat();
};

void TestPdoTransmit::layout_data() {
    QTest::addColumn<QByteArray>("deviceType");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("timingShown");
    QTest::addColumn<int>("mnemonicWidth");

    // Without the timing columns, Mnemonic takes over their width: 325 + 70 + 75 = 470.
    QTest::newRow("generation 0") << QByteArray("0") << 11 << false << 470;
    QTest::newRow("generation 1") << QByteArray("1") << 17 << true << 325;
}

void TestPdoTransmit::layout() {
    QFETCH(QByteArray, deviceType);
    QFETCH(int, rows);
    QFETCH(bool, timingShown);
    QFETCH(int, mnemonicWidth);

    EditorFixture f;
    writeGeneration(f, deviceType);
    TFPDOTransmit w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    QCOMPARE(g->gridRowCount(), rows);
    QCOMPARE(g->gridColumnCount(), 6);
    QCOMPARE(g->isGridColumnHidden(3), !timingShown);
    QCOMPARE(g->isGridColumnHidden(4), !timingShown);
    // Columns 3 and 4 must report 70 and 75 even while hidden, since the same list is compared for
    // both generations.
    const QList<int> widths = {40, 80, 80, 70, 75, mnemonicWidth};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(g->gridColumnWidth(c), widths[c]);
    const QStringList headings = {"N", "Cob-ID", "Dimension", "On Timer", "Timer (ms)", "Mnemonic"};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(g->cellText(c, 0), headings[c]);
    QCOMPARE(g->cellBackground(3, 1), QColor(168, 255, 168));
    QCOMPARE(g->cellBackground(4, 1), QColor(168, 255, 168));
    QCOMPARE(g->cellBackground(5, 1), QColor(Qt::white));
    QCOMPARE(w.windowTitle(), QStringLiteral("Transmit PDO Access"));
}

void TestPdoTransmit::validation_data() {
    QTest::addColumn<QByteArray>("deviceType");
    QTest::addColumn<QStringList>("rows"); // "cob|dim|ontimer|timer"
    QTest::addColumn<QString>("message");  // empty: passes and writes

    // Follows directly on "Error row N" in the expected message, so the exclamation marks are the
    // separator between the two parts.
    const QString timer = QStringLiteral("!! Timer must be between 0 and 100000000 ms");
    QTest::newRow("ticked, timer abc")
        << QByteArray("1") << QStringList{"385|1|N|", "386|2|Y|abc"} << "Error row 2" + timer;
    // The timer is checked only where the box counts as ticked: the same "abc" passes with N, with
    // an empty text and with "1", but fails with Y or y.
    QTest::newRow("unticked, timer abc") << QByteArray("1") << QStringList{"385|1|N|", "386|2|N|abc"} << "";
    QTest::newRow("never set, timer abc") << QByteArray("1") << QStringList{"386|2||abc"} << "";
    QTest::newRow("lower-case y") << QByteArray("1") << QStringList{"386|2|y|abc"} << "Error row 1" + timer;
    QTest::newRow("1 is not on") << QByteArray("1") << QStringList{"386|2|1|abc"} << "";
    QTest::newRow("hidden columns not checked") << QByteArray("0") << QStringList{"386|2|Y|abc"} << "";
    // The upper limit itself is allowed; the next row goes one above it to pin down the boundary.
    QTest::newRow("timer max") << QByteArray("1") << QStringList{"386|2|Y|100000000"} << "";
    QTest::newRow("timer above max") << QByteArray("1") << QStringList{"386|2|Y|100000001"}
                                     << "Error row 1" + timer;
    // 0x580 is one above the highest allowed value, and 9 in the next row is one above the highest
    // dimension. These checks do not depend on the timer box, which is N in both.
    QTest::newRow("cob-id") << QByteArray("1") << QStringList{"0x580|2|N|"}
                            << "Error row 1!! Cob-ID must be between 0x181 and 0x57F";
    QTest::newRow("dimension") << QByteArray("0") << QStringList{"0x181|9|N|"}
                               << "Error row 1!! Dimension must be between 1 and 8";
}

void TestPdoTransmit::validation() {
    QFETCH(QByteArray, deviceType);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);

    EditorFixture f;
    writeGeneration(f, deviceType);
    TFPDOTransmit w(f.state, f.services());
    w.show();
    for (int r = 0; r < rows.size(); ++r) {
        // The loop below indexes four fields directly, so a data row needs its three separators
        // even when the timer is empty.
        const QStringList v = rows[r].split(QLatin1Char('|'));
        for (int c = 0; c < 4; ++c)
            w.grid()->setCellText(c + 1, r + 1, v[c]);
    }
    click(w, "Btn_OK");
    if (message.isEmpty()) {
        QVERIFY2(f.messages.boxes.isEmpty(), qPrintable(f.messages.texts().join(QLatin1Char('|'))));
        // The grid has more rows than were filled in; equal counts show that the untouched ones
        // are not written.
        QCOMPARE(fileRows(f).size(), rows.size());
    } else {
        QCOMPARE(f.messages.texts(), QStringList{message});
        // The test never created this file, so its absence proves that a failed check stops the
        // save before anything is written.
        QVERIFY(!QFile::exists(f.state.File_TPDO));
    }
}

void TestPdoTransmit::check_box_texts() {
    EditorFixture f;
    writeGeneration(f, "1");
    f.write(f.state.File_TPDO, tpdoXml({"385|1|1|5|a", "386|1||5|b", "387|1|y|5|c", "388|1|N|5|d"}));
    TFPDOTransmit w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    // Loading keeps the texts as they stand in the file; neither "1" nor an empty text nor "y" is
    // turned into Y or N.
    QCOMPARE(gridRows(g, 4), (QStringList{"385|1|1|5|a", "386|1||5|b", "387|1|y|5|c", "388|1|N|5|d"}));

    clickBox(g, 2); // never set: ticked
    QCOMPARE(g->cellText(3, 2), QStringLiteral("Y"));
    clickBox(g, 3); // "y" shows ticked: unticked
    QCOMPARE(g->cellText(3, 3), QStringLiteral("N"));
    clickBox(g, 4);
    clickBox(g, 4);
    QCOMPARE(g->cellText(3, 4), QStringLiteral("N"));
    // Unlike cellText, this takes the row first and counts from 0 in model terms, so 3, 2 is the
    // On Timer cell of row 4.
    g->setCurrentCell(3, 2);
    QTest::keyClick(g, Qt::Key_Space); // row 4 by keyboard
    QCOMPARE(g->cellText(3, 4), QStringLiteral("Y"));
    QVERIFY(!g->isEditing()); // no line editor on the box

    click(w, "Btn_OK");
    // Row 1 was never clicked, so its "1" goes back unchanged, while the toggled rows carry the Y
    // or N that their last toggle left.
    QCOMPARE(fileRows(f), (QStringList{"385|1|1|5|a", "386|1|Y|5|b", "387|1|N|5|c", "388|1|Y|5|d"}));
}

void TestPdoTransmit::hidden_timing_moves_and_is_written_back() {
    EditorFixture f;
    writeGeneration(f, "0");
    // The timing texts are deliberately uneven, with "abc", an empty timer and a "1", so any loss,
    // tidying up or mix-up between rows would show.
    const QStringList rows = {"385|1|y|70|a", "386|2|N|abc|b", "387|3|1||c"};
    f.write(f.state.File_TPDO, tpdoXml(rows));
    TFPDOTransmit w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    g->setCurrentCell(0, 0);
    click(w, "Btn_InsRow");
    // Insert puts an empty row above the current one and pushes the rest down, hidden texts
    // included; the delete below reverses it.
    QCOMPARE(gridRows(g, 4), (QStringList{"||||", rows[0], rows[1], rows[2]}));
    g->setCurrentCell(0, 0);
    click(w, "Btn_DelRow");
    QCOMPARE(gridRows(g, 4), (QStringList{rows[0], rows[1], rows[2], "||||"}));
    click(w, "Btn_OK");
    QCOMPARE(fileRows(f), rows);
}

void TestPdoTransmit::delete_moves_check_states() {
    EditorFixture f;
    writeGeneration(f, "1");
    // Neighbouring rows differ in their box text, so a state that stayed at its old position after
    // the delete would be noticed. The empty one of 388 must remain empty and not become N.
    const QStringList rows = {"385|1|Y|10|a", "386|1|N|20|b", "387|1|Y|30|c", "388|1||40|d", "389|1|N|50|e"};
    f.write(f.state.File_TPDO, tpdoXml(rows));
    TFPDOTransmit w(f.state, f.services());
    w.show();
    w.grid()->setCurrentCell(1, 0);
    click(w, "Btn_DelRow");
    // The current cell was set to row 1 counted from 0, which the question gives as row number 2.
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Are you sure to delete the Row number 2")});
    QCOMPARE(gridRows(w.grid(), 5), (QStringList{rows[0], rows[2], rows[3], rows[4], "||||"}));
}

void TestPdoTransmit::unreadable_par_gen_keeps_every_row() {
    EditorFixture f;
    // The document breaks off inside Node_ID, after a complete Device_Type of 1. The editor must
    // report the file and not act on the half it could read.
    f.write(f.state.File_ParGen, "<GeneralParameter><Device_Type>1</Device_Type><Node_ID>");
    QStringList rows;
    // Gives sixteen rows, for example "386|8|Y|10|m386" for i = 1. That is more than the 11 rows
    // of generation 0, so a fall back to that layout would drop some.
    for (int i = 0; i < 16; ++i)
        rows << QStringLiteral("%1|8|%2|%3|m%1").arg(385 + i).arg(i % 2 ? "Y" : "N").arg(i * 10);
    f.write(f.state.File_TPDO, tpdoXml(rows));
    TFPDOTransmit w(f.state, f.services());
    w.show();
    QCOMPARE(f.messages.boxes.size(), 1);
    QVERIFY2(f.messages.boxes.first().text.contains(QStringLiteral("ParGen.xml")),
             qPrintable(f.messages.boxes.first().text));
    // A mixed layout: the row count of generation 1, so nothing is cut off, with the timing
    // columns hidden as in generation 0.
    QCOMPARE(w.grid()->gridRowCount(), 17);
    QVERIFY(w.grid()->isGridColumnHidden(3));
    QVERIFY(w.grid()->isGridColumnHidden(4));
    QCOMPARE(gridRows(w.grid(), 16), rows);
    click(w, "Btn_OK");
    QVERIFY(!w.isVisible());
    // The hidden timing texts and the rows beyond 11 survive the save unchanged.
    QCOMPARE(fileRows(f), rows);
}

void TestPdoTransmit::cob_id_of_the_other_table_is_marked_as_a_repeat() {
    EditorFixture f;
    // 0x181 is both sent and received, written another way in each file; 0x300 is sent twice.
    f.write(f.state.File_RPDO,
            "<rpdodef><row COB-ID=\"0x200\" Dimension=\"1\"/><row COB-ID=\"385\" Dimension=\"1\"/></rpdodef>");
    f.write(f.state.File_TPDO, tpdoXml({"0x181|1|||", "0x300|1|||", "0x300|1|||", "0x301|1|||"}));
    TFPDOTransmit w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    // Row 3 is the second 0x300, a repeat within the table itself, and provides the reference
    // colour for the other comparisons.
    const QColor repeat = g->cellForeground(1, 3);
    QVERIFY(repeat.isValid());
    // 0x181 equals 385 in decimal, so the comparison with the other file has to go by value and
    // not by text.
    QCOMPARE(g->cellForeground(1, 1), repeat);
    QVERIFY(!g->cellForeground(1, 4).isValid());
    QVERIFY2(g->cellToolTip(1, 1).contains(
                 "Cob-ID 0x181 is also in rpdodef.xml row 2: the converter would both send and receive it"),
             qPrintable(g->cellToolTip(1, 1)));

    // The receive editor marks its end of the same Cob-ID.
    TFPDOReceive receive(f.state, f.services());
    receive.show();
    QCOMPARE(receive.grid()->cellForeground(1, 2), repeat);
    QVERIFY(!receive.grid()->cellForeground(1, 1).isValid());
    QVERIFY2(receive.grid()->cellToolTip(1, 2).contains("Cob-ID 385 is also in Transmit_Pdo.xml row 1"),
             qPrintable(receive.grid()->cellToolTip(1, 2)));

    // Each showing reads the other table anew; only marks, OK saves as ever.
    f.write(f.state.File_RPDO, "<rpdodef><row COB-ID=\"0x200\" Dimension=\"1\"/></rpdodef>");
    // Only a new showing picks up the rewritten file, hence the hide and show on the same editor.
    w.hide();
    w.show();
    QVERIFY(!g->cellForeground(1, 1).isValid());
    // The repeat within the table does not depend on the other file, so its mark stays.
    QVERIFY(g->cellForeground(1, 3).isValid());
    click(w, "Btn_OK");
    QVERIFY(f.messages.boxes.isEmpty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestPdoTransmit)
#include "tst_pdo_transmit.moc"
