// The table model marks the cells the configuration check reports: an error where a row rule is
// broken, with the check's own words, and both rows of a repeated Cob-ID.
#include "lang/check_texts.h"
#include "project/configuration_check.h"
#include "project/pdo_table_model.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Receive and transmit share one set of texts, so a test reads the same words for either table.
// The text for a repeated Cob-ID has to begin with "same Cob-ID as row", because the comparison
// below recognises that report by this prefix; change both together.
ConfigurationCheckTexts texts() {
    ConfigurationCheckTexts t = builtInCheckTexts();
    t.receive = t.transmit = {QStringLiteral("!! Cob-ID out of range"), QStringLiteral("!! Dimension out of range"),
                              QStringLiteral("!! Time out of range"), QStringLiteral("same Cob-ID as row %1"),
                              QStringLiteral("Cob-ID %1 is also in %2 row %3")};
    return t;
}

} // namespace

class TestPdoTableModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this slot with the next by its _data suffix and runs the test once for each
    // row added here.
    void marks_what_the_check_reports_data();
    void marks_what_the_check_reports();
    void an_edit_marks_and_unmarks_other_rows();
};

// The data lists inputs only. The expected result is whatever checkConfiguration says of the same
// rows, so a new case needs no hand-written faults.
void TestPdoTableModel::marks_what_the_check_reports_data() {
    QTest::addColumn<bool>("dipSwitch");
    QTest::addColumn<QStringList>("rows"); // Cob-ID|Dimension|TimeOut
    // The time-out "x" is no number, but with dipSwitch false the time-out is not judged.
    QTest::newRow("sound") << false << QStringList{"0x181|8|", "$182|1|x"};
    // 0x10181 and 264 become 0x181 and 8 when cut to 16 and 8 bits, so this case catches a check
    // that truncates before it compares.
    QTest::newRow("each rule once") << false << QStringList{"0x180|8|", "0x182|9|", "0x10181|264|"};
    QTest::newRow("not integer text") << false << QStringList{"0x181|8,0|", "abc|8|"};
    QTest::newRow("time-out judged on the Dip-Switch device") << true << QStringList{"0x181|8|", "0x182|8|-1"};
    QTest::newRow("time-out kept on the older device") << false << QStringList{"0x181|8|-1"};
    // 385 and $181 are both 0x181, so rows 1, 3 and 4 repeat one another while row 2 stands alone.
    // Comparing the texts instead of the numbers would miss this.
    QTest::newRow("repeated Cob-IDs, written differently")
        << false << QStringList{"0x181|8|", "0x200|1|", "385|1|", "$181|2|"};
    QTest::newRow("rows below a blank Cob-ID are not in the table")
        << false << QStringList{"0x181|8|", " |8|", "0x999|0|"};
}

// Feeds the same rows to the check and to the model, then compares the faults and the repeated
// rows that each of them finds.
void TestPdoTableModel::marks_what_the_check_reports() {
    QFETCH(bool, dipSwitch);
    QFETCH(QStringList, rows);

    ConfigurationFiles files;
    files.parGen.state = ProjectXml::State::Loaded;
    files.parGen.rootName = QStringLiteral("GeneralParameter");
    files.parGen.values = ParGenValues::defaults();
    // The device type chooses the profile the check works by, and setTimingChecked below tells the
    // model the same choice. If the two disagreed, the time-out cases would differ.
    files.parGen.values.set(ParGen::Device_Type, dipSwitch ? QStringLiteral("1") : QStringLiteral("0"));
    files.rpdo.state = ProjectXml::State::Loaded;
    const ConfigurationCheckTexts t = texts();

    PdoTableModel model(PdoTable::Receive);
    model.setDataRows(files.profile().pdoRows);
    model.setTimingChecked(dipSwitch);
    model.setRuleTexts(t.receive);
    // Counts the rows before the first blank Cob-ID. For "0x181", " ", "0x999" it stops at 1,
    // since inUse no longer equals r once a row has been passed over.
    int inUse = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList c = rows[r].split(u'|');
        files.rpdo.rows << RpdoRow{c[0], c[1], c[2], QString()};
        // setText counts columns and rows from 1, whereas index() further down counts them from 0.
        for (int column = 0; column < 3; ++column)
            model.setText(column + 1, r + 1, c[column]);
        if (inUse == r && !PdoFiles::isBlankCobId(c[0]))
            ++inUse;
    }

    // What the check says of each row the editor would keep, as "ROW: message".
    QStringList reported;
    // A set, because one row can be named both by its own report and by another row's.
    QSet<int> repeated;
    static const QRegularExpression line(QStringLiteral("^rpdodef\\.xml:(\\d+): (error|warning): (.*)$"));
    // The check is given the rows below a blank Cob-ID too, so its reports on them are dropped
    // here.
    for (const ConfigurationProblem &p : checkConfiguration(files, t).problems) {
        if (p.file != QLatin1String("rpdodef.xml") || p.row > inUse)
            continue;
        if (p.message.startsWith(QLatin1String("same Cob-ID as row"))) {
            repeated << p.row;
            // The text after "row " can name several rows: "same Cob-ID as row 1, 3" adds 1 and 3
            // to the row that carries the report.
            for (const QString &r : p.message.section(QLatin1String("row "), 1).split(QLatin1String(", ")))
                repeated << r.toInt();
            continue;
        }
        // The builder's words for text that is no number stand for the rule's.
        if (p.message.contains(QLatin1String("is not an integer")))
            reported << QStringLiteral("%1: %2").arg(p.row).arg(p.message.contains(QLatin1String("COB-ID"))
                                                                    ? QStringLiteral("Cob-ID out of range")
                                                                    : QStringLiteral("Dimension out of range"));
        else
            reported << QStringLiteral("%1: %2").arg(p.row).arg(p.message);
    }

    QStringList marked;
    QSet<int> markedRepeated;
    // Walks row by row and, within a row, column by column. The lists are compared in order, so
    // this must match the order in which the check reports.
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString fault = model.index(r, column).data(PdoTableModel::FaultRole).toString();
            if (!fault.isEmpty())
                marked << QStringLiteral("%1: %2").arg(r + 1).arg(fault);
        }
        if (!model.index(r, 0).data(PdoTableModel::SameCobIdRowsRole).value<QList<int>>().isEmpty())
            markedRepeated << r + 1;
    }
    QCOMPARE(marked, reported);
    QCOMPARE(markedRepeated, repeated);
}

// Checks that editing one cell changes what other cells report: a timer's fault within the same
// row, then a repeated Cob-ID in another row.
void TestPdoTableModel::an_edit_marks_and_unmarks_other_rows() {
    PdoTableModel model(PdoTable::Transmit);
    model.setDataRows(10);
    model.setTimingChecked(true);
    model.setText(1, 1, QStringLiteral("0x201"));
    model.setText(2, 1, QStringLiteral("8"));
    model.setText(1, 2, QStringLiteral("0x202"));
    model.setText(2, 2, QStringLiteral("8"));
    model.setText(4, 2, QStringLiteral("-1")); // a timer, judged only while On Timer is "Y"
    // The spy is attached after the table is filled, so it counts only signals from the edits that
    // follow.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.index(1, 3).data(PdoTableModel::FaultRole).toString().isEmpty());
    // Column 2 counted from 0 is On Timer. Setting it to "y", in lower case, brings the -1 beside
    // it under judgement, although that cell itself was not touched.
    QVERIFY(model.setData(model.index(1, 2), QStringLiteral("y")));
    QVERIFY(!model.index(1, 3).data(PdoTableModel::FaultRole).toString().isEmpty());
    QVERIFY(!changed.isEmpty());

    // 513 is 0x201, the Cob-ID of the first row, so that row must now name row 2, counted from 1.
    // Going back to 514, which is 0x202, must clear the mark again.
    QVERIFY(model.setData(model.index(1, 0), QStringLiteral("513")));
    QCOMPARE(model.index(0, 0).data(PdoTableModel::SameCobIdRowsRole).value<QList<int>>(), QList<int>{2});
    QVERIFY(model.setData(model.index(1, 0), QStringLiteral("514")));
    QVERIFY(model.index(0, 0).data(PdoTableModel::SameCobIdRowsRole).value<QList<int>>().isEmpty());
    QCOMPARE(model.index(1, 0).data(PdoTableModel::CobIdValueRole).toInt(), 514);
    // The box's cell is set by a click, never typed into.
    QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
}

QTEST_GUILESS_MAIN(TestPdoTableModel)
#include "tst_pdo_table_model.moc"
