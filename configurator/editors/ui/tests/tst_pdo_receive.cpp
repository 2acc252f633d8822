/*
 * Exercises the receive PDO editor through its window: the tests put XML files into the fixture's
 * folder, show the window, edit cells or click buttons, and compare the grid, the recorded message
 * boxes and the file that OK writes. Showing the window loads ParGen.xml, whose device type
 * decides the row count and whether TimeOut is visible, and the table itself, so files have to be
 * in place before show. Questions are answered by values set in the message recorder beforehand.
 * Whole tables are compared as strings of the form "cob|dim|timeout|mnemonic".
 */
#include "editors/ui/pdo_grid.h"
#include "editors/ui/tests/editor_fixture.h"
#include "editors/ui/tf_pdo_receive.h"

#include <QPushButton>

namespace {

// The order has to match the grid columns 1 to 4, because fileRows and gridRows are compared with
// the same strings.
const QStringList kAttributes = {QStringLiteral("COB-ID"), QStringLiteral("Dimension"),
                                 QStringLiteral("TimeOut"), QStringLiteral("Mnemonic")};

// Device type 1 gives 16 rows and a visible TimeOut; the other values used here give 10 rows and
// hide it.
void writeGeneration(EditorFixture &f, const QByteArray &deviceType) {
    f.write(f.state.File_ParGen,
            "<GeneralParameter><Device_Type>" + deviceType + "</Device_Type></GeneralParameter>");
}

// Rows given as "cob|dim|timeout|mnemonic".
QByteArray rpdoXml(const QStringList &rows) {
    QByteArray xml = "<rpdodef>";
    // Parts missing from a row become empty attributes, since value() returns an empty string past
    // the end. Nothing is escaped, so a row must not contain quotes, ampersands or angle brackets.
    for (const QString &r : rows) {
        const QStringList v = r.split(QLatin1Char('|'));
        xml += QStringLiteral("<row COB-ID=\"%1\" Dimension=\"%2\" TimeOut=\"%3\" Mnemonic=\"%4\"/>")
                   .arg(v.value(0), v.value(1), v.value(2), v.value(3))
                   .toUtf8();
    }
    return xml + "</rpdodef><!--SW_VERSION = 2.102-->";
}

// Row 0 holds the headings and column 0 the row numbers, so both loops start at 1. Hidden columns
// are read too, which lets tests follow a TimeOut the user cannot see.
QStringList gridRows(const PdoGrid *g) {
    QStringList out;
    for (int r = 1; r < g->gridRowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < g->gridColumnCount(); ++c)
            cells << g->cellText(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Reads the saved table back in the same form as gridRows, so screen and disk can be held against
// one list.
QStringList fileRows(const EditorFixture &f) {
    QStringList out;
    for (const QStringList &r : EditorFixture::rows(f.state.File_RPDO, kAttributes))
        out << r.join(QLatin1Char('|'));
    return out;
}

// Fills up with blank rows: four empty cells joined by three bars are "|||". A list already longer
// than count is returned whole, not cut.
QStringList padded(QStringList rows, int count) {
    while (rows.size() < count)
        rows << QStringLiteral("|||");
    return rows;
}

// Finds the button by object name, so a misspelt name gives a null pointer and a crash. The click
// is handled before this returns, so results can be checked on the next line.
void click(QWidget &w, const char *button) {
    w.findChild<QPushButton *>(QString::fromLatin1(button))->click();
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the test of the same name and is matched by that name alone.
class TestPdoReceive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void validation_data();
    void validation();
    void ok_asks_before_dropping_rows_below_a_blank_cob_id_data();
    void ok_asks_before_dropping_rows_below_a_blank_cob_id();
    void hidden_time_out_moves_and_is_written_back();
    void rows_below_a_blank_cob_id_are_not_written();
    void twelve_rows_under_generation_zero();
    void delete_asks_insert_does_not();
    void unreadable_par_gen_keeps_every_row_data();
    void unreadable_par_gen_keeps_every_row();
    void unreadable_table_is_kept_before_ok();
    void equal_cob_ids_are_marked();
    void failed_write_keeps_window_open();
    void buttons_and_language();
    void leaving_with_unsaved_edits_asks_data();
    void leaving_with_unsaved_edits_asks();
};

// Row counts include the heading row, so 11 means 10 PDOs and 17 means 16. While TimeOut is hidden
// the mnemonic column is 100 pixels wider, 430 instead of 330. A missing ParGen.xml and generation
// 2 get the same layout as generation 0.
void TestPdoReceive::layout_data() {
    QTest::addColumn<QByteArray>("deviceType"); // empty: no ParGen.xml
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("timeOutShown");
    QTest::addColumn<int>("mnemonicWidth");

    QTest::newRow("no ParGen.xml") << QByteArray() << 11 << false << 430;
    QTest::newRow("generation 0") << QByteArray("0") << 11 << false << 430;
    QTest::newRow("generation 1") << QByteArray("1") << 17 << true << 330;
    // The device type is read as a number, so "0x1" selects the same layout as "1".
    QTest::newRow("generation 1 as hex") << QByteArray("0x1") << 17 << true << 330;
    QTest::newRow("generation 2") << QByteArray("2") << 11 << false << 430;
}

void TestPdoReceive::layout() {
    QFETCH(QByteArray, deviceType);
    QFETCH(int, rows);
    QFETCH(bool, timeOutShown);
    QFETCH(int, mnemonicWidth);

    EditorFixture f;
    if (!deviceType.isEmpty())
        writeGeneration(f, deviceType);
    TFPDOReceive w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    QCOMPARE(g->gridRowCount(), rows);
    QCOMPARE(g->gridColumnCount(), 5);
    // The column is hidden and not removed: the count stays at 5 and Mnemonic keeps index 4 in
    // every generation.
    QCOMPARE(g->isGridColumnHidden(3), !timeOutShown);
    QCOMPARE(g->gridColumnWidth(0), 40);
    QCOMPARE(g->gridColumnWidth(1), 100);
    QCOMPARE(g->gridColumnWidth(2), 100);
    QCOMPARE(g->gridColumnWidth(4), mnemonicWidth);
    QCOMPARE(g->cellText(0, rows - 1), QString::number(rows - 1));
    const QStringList headings = {"N", "Cob-ID", "Dimension", "TimeOut (ms)", "Mnemonic"};
    for (int c = 0; c < 5; ++c)
        QCOMPARE(g->cellText(c, 0), headings[c]);
    QCOMPARE(g->cellBackground(1, 1), QColor(224, 250, 254));
    QCOMPARE(g->cellBackground(2, rows - 1), QColor(224, 250, 254));
    QCOMPARE(g->cellBackground(3, 1), QColor(168, 255, 168));
    QCOMPARE(g->cellBackground(4, 1), QColor(Qt::white));
    QCOMPARE(w.windowTitle(), QStringLiteral("Receive PDO Access"));
    // A missing ParGen.xml or table is a normal start and shows no message.
    QVERIFY(f.messages.boxes.isEmpty());
}

// Cases sit on both sides of each limit. Cob-IDs may be decimal or hex: 0x181 is 385 and 0x57F is
// 1407, so "181" without the prefix is too small.
void TestPdoReceive::validation_data() {
    QTest::addColumn<QByteArray>("deviceType");
    QTest::addColumn<QStringList>("rows"); // "cob|dim|timeout"
    QTest::addColumn<QString>("message");  // empty: passes and writes

    const QString cob = QStringLiteral("!! Cob-ID must be between 0x181 and 0x57F");
    const QString dim = QStringLiteral("!! Dimension must be between 1 and 8");
    const QString to = QStringLiteral("!! TimeOut must be between 0 and 100000000 ms");
    // An empty TimeOut is refused once the column is visible, although 0 is allowed.
    QTest::newRow("empty timeout, generation 1")
        << QByteArray("1") << QStringList{"0x181|8|"} << "Error row 1" + to;
    QTest::newRow("timeout max") << QByteArray("1") << QStringList{"0x181|8|100000000"} << "";
    QTest::newRow("timeout above max")
        << QByteArray("1") << QStringList{"0x181|8|100000001"} << "Error row 1" + to;
    QTest::newRow("timeout -1") << QByteArray("1") << QStringList{"0x181|8|-1"} << "Error row 1" + to;
    // With the column hidden its content is not judged, as the user could neither see nor correct
    // it.
    QTest::newRow("hidden timeout not checked") << QByteArray("0") << QStringList{"385|1|garbage"} << "";
    QTest::newRow("181 decimal") << QByteArray("0") << QStringList{"181|1|"} << "Error row 1" + cob;
    QTest::newRow("0x180") << QByteArray("0") << QStringList{"0x180|1|"} << "Error row 1" + cob;
    QTest::newRow("0x57F and 1407") << QByteArray("0") << QStringList{"0x57F|1|", "1407|2|"} << "";
    QTest::newRow("0x580") << QByteArray("0") << QStringList{"0x181|1|", "0x580|1|"} << "Error row 2" + cob;
    // Blanks are treated unevenly: one after the number is refused, one before it is accepted.
    QTest::newRow("trailing blank") << QByteArray("0") << QStringList{"385 |1|"} << "Error row 1" + cob;
    QTest::newRow("leading blank") << QByteArray("0") << QStringList{" 385|1|"} << "";
    QTest::newRow("dimension 0") << QByteArray("0") << QStringList{"385|0|"} << "Error row 1" + dim;
    QTest::newRow("dimension 9 in row 3")
        << QByteArray("0") << QStringList{"385|1|", "386|8|", "387|9|"} << "Error row 3" + dim;
    // Both cells are out of range here, yet only the Cob-ID is reported: checking stops at the
    // first error, column by column.
    QTest::newRow("cob-id before dimension") << QByteArray("0") << QStringList{"1|0|"} << "Error row 1" + cob;
}

void TestPdoReceive::validation() {
    QFETCH(QByteArray, deviceType);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);

    EditorFixture f;
    writeGeneration(f, deviceType);
    TFPDOReceive w(f.state, f.services());
    w.show();
    // Data rows count from 0 and grid cells from 1, hence the + 1 on both. Each row string needs
    // two bars, or v[c] would run past the end of the list.
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList v = rows[r].split(QLatin1Char('|'));
        for (int c = 0; c < 3; ++c)
            w.grid()->setCellText(c + 1, r + 1, v[c]);
    }
    click(w, "Btn_OK");
    // No table exists beforehand, so the file's presence alone tells whether OK wrote it. A
    // refusal leaves the window open for correction.
    if (message.isEmpty()) {
        QVERIFY2(f.messages.boxes.isEmpty(), qPrintable(f.messages.texts().join(QLatin1Char('|'))));
        QVERIFY(QFile::exists(f.state.File_RPDO));
        QVERIFY(!w.isVisible());
    } else {
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
        QVERIFY(!QFile::exists(f.state.File_RPDO));
        QVERIFY(w.isVisible());
    }
}

// Each chained arg() fills the lowest remaining place marker: the first number is the row where
// the table ends, the second lists the rows that would be lost.
void TestPdoReceive::ok_asks_before_dropping_rows_below_a_blank_cob_id_data() {
    QTest::addColumn<QStringList>("rows"); // "cob|dim|timeout|mnemonic"
    QTest::addColumn<bool>("save");        // the answer
    QTest::addColumn<QString>("asked");    // empty: no question
    QTest::addColumn<int>("written");      // rows in the file, -1 for no file
    const QString ends =
        QStringLiteral("The table ends at row %1, whose Cob-ID is empty; these rows are not saved: %2. "
                       "Save without them?");
    // The single blank in the mnemonic counts as content, so row 2 both ends the table and is
    // listed as lost.
    QTest::newRow("a blank typed into a mnemonic")
        << QStringList{"385|1||", "||| "} << true << ends.arg(2).arg(2) << 1;
    // Row 2 is wholly empty, so it ends the table without being listed. Rows 3 and 4 are named,
    // and the invalid "bad|x" in row 3 raises no error because it is not going to be saved.
    QTest::newRow("a blank row, then rows, kept")
        << QStringList{"385|1||", "|||", "bad|x||", "|||motor"} << true << ends.arg(2).arg("3, 4") << 1;
    QTest::newRow("a blank row, then rows, back to them")
        << QStringList{"385|1||", "|||", "bad|x||"} << false << ends.arg(2).arg(3) << -1;
    // Space and tab together count as an empty Cob-ID, so the table ends there even though the
    // cell is not blank to the grid.
    QTest::newRow("a blank Cob-ID in a row of its own")
        << QStringList{"385|1||", " \t|2||"} << false << ends.arg(2).arg(2) << -1;
    QTest::newRow("only rows above") << QStringList{"385|1||", "386|1||"} << true << QString() << 2;
}

// Rows below a blank Cob-ID are not validated and not written: the user says whether that is meant.
void TestPdoReceive::ok_asks_before_dropping_rows_below_a_blank_cob_id() {
    QFETCH(QStringList, rows);
    QFETCH(bool, save);
    QFETCH(QString, asked);
    QFETCH(int, written);
    EditorFixture f;
    writeGeneration(f, "0");
    // The answer has to be set before the click, because the question is asked and answered while
    // OK is being handled.
    f.messages.answer = save ? MessageService::Answer::Yes : MessageService::Answer::No;
    TFPDOReceive w(f.state, f.services());
    w.show();
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList v = rows[r].split(QLatin1Char('|'));
        for (int c = 0; c < 4; ++c)
            w.grid()->setCellText(c + 1, r + 1, v[c]);
    }
    click(w, "Btn_OK");
    QCOMPARE(f.messages.texts(), asked.isEmpty() ? QStringList() : QStringList{asked});
    if (!asked.isEmpty())
        QCOMPARE(f.messages.boxes.first().buttons, MessageService::Buttons::YesNo);
    // With No the window stays open and no file appears; with Yes, or when nothing needs asking,
    // it closes after writing.
    QCOMPARE(w.isVisible(), written < 0);
    QCOMPARE(QFile::exists(f.state.File_RPDO), written >= 0);
    if (written >= 0)
        QCOMPARE(fileRows(f).size(), written);
    // Going back leaves every typed cell as it was.
    if (written < 0)
        QCOMPARE(w.grid()->cells().text(1, rows.size()), rows.last().section(QLatin1Char('|'), 0, 0));
}

// A hidden TimeOut has to travel with its row. The values t1 to t5 are not numbers and all differ,
// so a value left behind or shifted by a delete or insert shows up at once.
void TestPdoReceive::hidden_time_out_moves_and_is_written_back() {
    EditorFixture f;
    writeGeneration(f, "0");
    f.write(f.state.File_RPDO,
            rpdoXml({"385|1|t1|a", "386|2|t2|b", "387|3|t3|c", "388|4|t4|d", "389|5|t5|e"}));
    TFPDOReceive w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    QVERIFY(g->isGridColumnHidden(3));

    // setCurrentCell takes the row first and counts from 0 without the heading, whereas cellText
    // takes the column first and counts the heading as row 0.
    g->setCurrentCell(1, 0); // row 2
    click(w, "Btn_DelRow");
    QCOMPARE(gridRows(g), padded({"385|1|t1|a", "387|3|t3|c", "388|4|t4|d", "389|5|t5|e"}, 10));
    g->setCurrentCell(0, 3); // row 1
    click(w, "Btn_InsRow");
    QCOMPARE(gridRows(g), padded({"|||", "385|1|t1|a", "387|3|t3|c", "388|4|t4|d", "389|5|t5|e"}, 10));
    // Row numbers belong to the position and not to the data, so they must still run from 1 to 10
    // after rows have moved.
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(g->cellText(0, r), QString::number(r));

    // The inserted row gets a Cob-ID and a dimension, as OK would otherwise see the table end at
    // row 1 and drop the rest.
    g->setCellText(1, 1, QStringLiteral("0x200"));
    g->setCellText(2, 1, QStringLiteral("8"));
    click(w, "Btn_OK");
    // The new row is saved with an empty TimeOut, while the other rows get back the text that came
    // from the file.
    QCOMPARE(fileRows(f), (QStringList{"0x200|8||", "385|1|t1|a", "387|3|t3|c", "388|4|t4|d", "389|5|t5|e"}));
}

void TestPdoReceive::rows_below_a_blank_cob_id_are_not_written() {
    EditorFixture f;
    TFPDOReceive w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    // Rows 1, 2 and 4 get 385, 386 and 388. The gap at row 3 ends the table, so 388 is not saved.
    for (int r : {1, 2, 4}) {
        g->setCellText(1, r, QString::number(384 + r));
        g->setCellText(2, r, QStringLiteral("1"));
    }
    click(w, "Btn_OK");
    QCOMPARE(fileRows(f), (QStringList{"385|1||", "386|1||"}));

    w.show();
    // Blanking the first Cob-ID ends the table at row 1. OK then writes a file without rows rather
    // than leaving the old one or deleting it.
    g->setCellText(1, 1, QStringLiteral("  "));
    click(w, "Btn_OK");
    QVERIFY(QFile::exists(f.state.File_RPDO));
    QCOMPARE(fileRows(f), QStringList());
}

// Without ParGen.xml the grid has 10 rows. OK writes what the grid holds, so the file's last two
// rows, 395 and 396, are gone afterwards. A ParGen.xml that exists but cannot be read is handled
// differently, see unreadable_par_gen_keeps_every_row.
void TestPdoReceive::twelve_rows_under_generation_zero() {
    EditorFixture f;
    QStringList rows;
    for (int i = 0; i < 12; ++i)
        rows << QStringLiteral("%1|8|%2|m%1").arg(385 + i).arg(i);
    f.write(f.state.File_RPDO, rpdoXml(rows));
    TFPDOReceive w(f.state, f.services());
    w.show();
    QCOMPARE(gridRows(w.grid()), rows.mid(0, 10));
    click(w, "Btn_OK");
    QCOMPARE(fileRows(f), rows.mid(0, 10));
}

void TestPdoReceive::delete_asks_insert_does_not() {
    EditorFixture f;
    f.write(f.state.File_RPDO, rpdoXml({"385|1||a", "386|2||b", "387|3||c", "388|4||d"}));
    TFPDOReceive w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    // Index 3 is the fourth row, the number the question shows.
    g->setCurrentCell(3, 1);
    f.messages.answer = MessageService::Answer::No;
    click(w, "Btn_DelRow");
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Are you sure to delete the Row number 4")});
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Question);
    QCOMPARE(g->cellText(1, 4), QStringLiteral("388"));

    f.messages.answer = MessageService::Answer::Yes;
    click(w, "Btn_DelRow");
    // Row 4 was the last filled one, so nothing moves up into it and row 3 keeps its value.
    QCOMPARE(g->cellText(1, 4), QString());
    QCOMPARE(g->cellText(1, 3), QStringLiteral("387"));

    // The recorder collects boxes across clicks, so the two delete questions have to be cleared
    // before checking that inserting asks nothing.
    f.messages.boxes.clear();
    g->setCurrentCell(0, 1);
    click(w, "Btn_InsRow");
    QVERIFY(f.messages.boxes.isEmpty());
    QCOMPARE(gridRows(g).mid(0, 4), (QStringList{"|||", "385|1||a", "386|2||b", "387|3||c"}));
}

// The grid grows with the file but stays between 10 and 16 rows: 1 row still shows 10, 12 shows
// 12, and 20 is cut to 16.
void TestPdoReceive::unreadable_par_gen_keeps_every_row_data() {
    QTest::addColumn<int>("inFile");
    QTest::addColumn<int>("shownRows");
    QTest::newRow("1 row") << 1 << 10;
    QTest::newRow("12 rows") << 12 << 12;
    QTest::newRow("16 rows") << 16 << 16;
    QTest::newRow("20 rows") << 20 << 16;
}

void TestPdoReceive::unreadable_par_gen_keeps_every_row() {
    QFETCH(int, inFile);
    QFETCH(int, shownRows);
    EditorFixture f;
    writeGeneration(f, "1");
    QStringList rows;
    // Each row gets its own TimeOut, such as 385|8|0|m385 and 386|8|10|m386, so a lost or swapped
    // value is noticed even while the column is hidden.
    for (int i = 0; i < inFile; ++i)
        rows << QStringLiteral("%1|8|%2|m%1").arg(385 + i).arg(i * 10);
    f.write(f.state.File_RPDO, rpdoXml(rows));
    TFPDOReceive w(f.state, f.services());
    w.show();
    // The first show with a good file gives the 16-row layout, so the later checks prove that this
    // layout is not carried over.
    QCOMPARE(w.grid()->gridRowCount(), 17);
    w.hide();

    // Cut short while being written by someone else.
    f.write(f.state.File_ParGen, "<GeneralParameter><Device_Type>1</Device_Ty");
    w.show();
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
    QVERIFY2(f.messages.boxes.first().text.contains(QStringLiteral("ParGen.xml")),
             qPrintable(f.messages.boxes.first().text));
    // After a read error the fallback profile applies, not the generation 1 loaded before.
    QCOMPARE(w.deviceProfile().deviceType, DeviceProfiles::fallback().deviceType);
    QCOMPARE(w.grid()->gridRowCount(), shownRows + 1);
    QVERIFY(w.grid()->isGridColumnHidden(3));
    QCOMPARE(gridRows(w.grid()), padded(rows.mid(0, shownRows), shownRows));
    QCOMPARE(w.grid()->cellText(0, shownRows), QString::number(shownRows));

    // Rows beyond the tenth and the hidden TimeOut values survive the save, though the fallback
    // profile alone would show neither.
    click(w, "Btn_OK");
    QVERIFY(!w.isVisible());
    QCOMPARE(fileRows(f), rows.mid(0, std::min(inFile, 16)));
}

// The first show loads a good table, so the empty grid after the second one proves that old rows
// are not kept on screen when the file turns out to be unreadable.
void TestPdoReceive::unreadable_table_is_kept_before_ok() {
    EditorFixture f;
    f.write(f.state.File_RPDO, rpdoXml({"385|1||a"}));
    TFPDOReceive w(f.state, f.services());
    w.show();
    w.hide();

    const QByteArray broken = "<rpdodef><row COB-ID=\"0x181\" ";
    f.write(f.state.File_RPDO, broken);
    w.show();
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(gridRows(w.grid()), padded({}, 10));
    QCOMPARE(w.grid()->cellText(0, 10), QStringLiteral("10"));

    w.grid()->setCellText(1, 1, QStringLiteral("0x190"));
    w.grid()->setCellText(2, 1, QStringLiteral("2"));
    click(w, "Btn_OK");
    QVERIFY(!w.isVisible());
    // OK replaces the damaged file, so its exact bytes must first be kept next to it under .bak
    // for the user to recover.
    QCOMPARE(EditorFixture::read(f.state.File_RPDO + QStringLiteral(".bak")), broken);
    QCOMPARE(fileRows(f), QStringList{"0x190|2||"});
}

// Cob-IDs are compared by value and not by text: 0x181 and 385 are the same number, so rows 1 and
// 3 are marked and each tooltip names the other row.
void TestPdoReceive::equal_cob_ids_are_marked() {
    EditorFixture f;
    f.write(f.state.File_RPDO, rpdoXml({"0x181|1||", "0x200|1||", "385|1||"}));
    TFPDOReceive w(f.state, f.services());
    w.show();
    PdoGrid *g = w.grid();
    QVERIFY(g->cellForeground(1, 1).isValid());
    QVERIFY(g->cellForeground(1, 3).isValid());
    QVERIFY(!g->cellForeground(1, 2).isValid());
    QVERIFY(g->cellToolTip(1, 1).contains(QStringLiteral("row 3")));
    QVERIFY(g->cellToolTip(1, 3).contains(QStringLiteral("row 1")));
    QVERIFY(g->cellToolTip(1, 2).contains(QStringLiteral("512 = 0x200")));
    // Only the text colour marks a duplicate; the cell keeps its normal background.
    QCOMPARE(g->cellBackground(1, 1), QColor(224, 250, 254));

    // Editing one of them away clears both marks; saving was never refused.
    g->setCellText(1, 3, QStringLiteral("0x182"));
    // Only row 3 was edited, yet the mark in row 1 has to go as well, so an edit must refresh the
    // whole column.
    QVERIFY(!g->cellForeground(1, 1).isValid());
    QVERIFY(!g->cellToolTip(1, 1).contains(QStringLiteral("row")));
}

void TestPdoReceive::failed_write_keeps_window_open() {
    EditorFixture f;
    // The folder "gone" is not created, so the write must fail. Loading from the same path is
    // silent, which is why exactly one box is expected.
    f.state.File_RPDO = f.dir.filePath(QStringLiteral("gone/rpdodef.xml"));
    TFPDOReceive w(f.state, f.services());
    w.show();
    w.grid()->setCellText(1, 1, QStringLiteral("385"));
    w.grid()->setCellText(2, 1, QStringLiteral("1"));
    click(w, "Btn_OK");
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
    // The window and its cells must remain, or the typed rows would be lost together with the
    // failed save.
    QVERIFY(w.isVisible());
    QCOMPARE(w.grid()->cellText(1, 1), QStringLiteral("385"));
}

void TestPdoReceive::buttons_and_language() {
    EditorFixture f;
    TFPDOReceive w(f.state, f.services());
    QCOMPARE(w.size(), QSize(700, 337));
    const QStringList names = {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow"};
    const QStringList texts = {"OK", "Cancel", "Delete Row", "Insert Row"};
    for (int i = 0; i < 4; ++i) {
        auto *b = w.findChild<QPushButton *>(names[i]);
        // Buttons are 110 wide with a gap of 8, so each starts 118 further right: 16, 134, 252 and
        // 370.
        QCOMPARE(b->geometry(), QRect(16 + 118 * i, 6, 110, 28));
        QCOMPARE(b->text(), texts[i]);
    }
    f.state.SL_Lang[137] = QStringLiteral("Zeit (ms)");
    // The row number is appended directly to this text, so the blank at its end is what separates
    // the two.
    f.state.SL_Lang[143] = QStringLiteral("Zeile löschen? ");
    w.Set_Lang();
    QCOMPARE(w.grid()->cellText(3, 0), QStringLiteral("Zeit (ms)"));
    w.show();
    // No cell has been selected, so the question is about row 1.
    click(w, "Btn_DelRow");
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Zeile löschen? 1")});
}

// The answer travels as an int because the column is declared with that type; the test casts it
// back. In the unedited case the prepared answer is Cancel, which would keep the window open if it
// were used, so closing confirms that nothing was asked.
void TestPdoReceive::leaving_with_unsaved_edits_asks_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("byEscape"); // else the close box
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("file");
    using A = MessageService::Answer;
    const QStringList before{"385|1||"};
    const QStringList after{"385|1||", "0x190|2||"};
    QTest::newRow("nothing edited: Escape closes")
        << false << true << int(A::Cancel) << false << false << before;
    QTest::newRow("Escape, stay") << true << true << int(A::Cancel) << true << true << before;
    QTest::newRow("Escape, discard") << true << true << int(A::Discard) << true << false << before;
    QTest::newRow("Escape, save") << true << true << int(A::Save) << true << false << after;
    QTest::newRow("close box, stay") << true << false << int(A::Cancel) << true << true << before;
    QTest::newRow("close box, save") << true << false << int(A::Save) << true << false << after;
}

void TestPdoReceive::leaving_with_unsaved_edits_asks() {
    QFETCH(bool, edited);
    QFETCH(bool, byEscape);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, open);
    QFETCH(QStringList, file);
    EditorFixture f;
    f.write(f.state.File_RPDO, rpdoXml({"385|1||"}));
    // The question on leaving takes its reply from leaving, separate from the answer used for
    // Yes/No questions.
    f.messages.leaving = MessageService::Answer(answer);
    TFPDOReceive w(f.state, f.services());
    w.show();
    if (edited) {
        w.grid()->setCellText(1, 2, QStringLiteral("0x190"));
        w.grid()->setCellText(2, 2, QStringLiteral("2"));
    }
    // Escape and the close box are separate ways out, and both have to go through the same
    // question.
    if (byEscape)
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        w.close();
    QCOMPARE(f.messages.boxes.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(f.messages.boxes.first().buttons, MessageService::Buttons::SaveDiscardCancel);
    QCOMPARE(w.isVisible(), open);
    // Only Save may change the file; after Discard or Cancel it still holds the single row 385.
    QCOMPARE(fileRows(f), file);
}

QTEST_MAIN(TestPdoReceive)
#include "tst_pdo_receive.moc"
