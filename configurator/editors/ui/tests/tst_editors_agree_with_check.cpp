// The editors' OK and the configuration check judge the same rows by the same rules: what the
// check calls an error, OK refuses; what it lets pass, OK writes.
#include "editors/ui/tests/editor_fixture.h"
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "lang/check_texts.h"
#include "project/configuration_check.h"

#include <QPushButton>

using ParGenChanges = QList<QPair<ParGen::Index, QString>>;

namespace {

// Starts from the defaults, so a case differs from a sound file only in the elements it lists, and
// an error can come from those alone.
QByteArray parGenOf(const ParGenChanges &changes) {
    ParGenValues v = ParGenValues::defaults();
    for (const auto &[index, text] : changes)
        v.set(index, text);
    return composeParGen(v);
}

// Each entry of `rows` is the ready attribute text of one row and goes in unescaped, so it must
// already be valid XML.
QByteArray table(bool receive, const QStringList &rows) {
    QByteArray xml = receive ? "<rpdodef>" : "<Trasmit_PDO>";
    for (const QString &r : rows)
        xml += "<row " + r.toUtf8() + "/>";
    return xml + (receive ? "</rpdodef>" : "</Trasmit_PDO>");
}

// The check's errors about one file.
QStringList errorsAbout(const EditorFixture &f, const QString &file) {
    // The check runs over the whole folder, but only errors about `file` are kept. Warnings are
    // dropped, and so are problems with other files, such as the table a case does not write.
    const ConfigurationReport report =
        checkConfiguration(ConfigurationFiles::read(f.state.Project_Dir),
                           configurationCheckTexts(f.state.SL_Lang, f.state.ownTexts));
    QStringList out;
    for (const ConfigurationProblem &p : report.problems)
        if (p.isError() && p.file == file)
            out << p.line();
    return out;
}

// The window is shown before the click because the parameter editor reads its file on showing.
void pressOk(QDialog &w) {
    w.show();
    w.findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();
}

} // namespace

class TestEditorsAgreeWithCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pdo_rows_data();
    void pdo_rows();
    void communication_settings_data();
    void communication_settings();
};

// A case gives the device type, the kind of table, its rows and the first row that both sides must
// refuse, counted from 1. The device type matters because it decides whether the time columns are
// shown, and only shown ones are judged.
void TestEditorsAgreeWithCheck::pdo_rows_data() {
    QTest::addColumn<QString>("deviceType");
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("firstBadRow"); // 0: both accept

    const QString ok = QStringLiteral("COB-ID=\"0x181\" Dimension=\"8\" TimeOut=\"\" Mnemonic=\"a\"");
    const QString okT = QStringLiteral("COB-ID=\"0x201\" Dimension=\"8\" OnTimer=\"N\" Timer=\"\" Mnemonic=\"\"");
    // The time-out is empty unless given, which passes for device type 0, where the column is
    // hidden.
    auto rx = [](const char *cob, const char *dim, const char *time = "") {
        return QStringLiteral("COB-ID=\"%1\" Dimension=\"%2\" TimeOut=\"%3\" Mnemonic=\"\"")
            .arg(QLatin1String(cob), QLatin1String(dim), QLatin1String(time));
    };
    auto tx = [](const char *cob, const char *onTimer, const char *timer) {
        return QStringLiteral("COB-ID=\"%1\" Dimension=\"8\" OnTimer=\"%2\" Timer=\"%3\" Mnemonic=\"\"")
            .arg(QLatin1String(cob), QLatin1String(onTimer), QLatin1String(timer));
    };
    // Numbers may be written as 0x181, as $182 or with a leading blank, and both sides must read
    // them alike.
    QTest::newRow("sound") << "0" << true << QStringList{ok, rx("$182", "1"), rx(" 0x57F", "4")} << 0;
    // 385 is 0x181 again, the Cob-ID of the first row in another notation, so the repeat is found
    // by value and not by text.
    QTest::newRow("repeated Cob-ID is only a warning") << "0" << true << QStringList{ok, rx("385", "2")} << 0;
    QTest::newRow("Cob-ID below the range") << "0" << true << QStringList{ok, rx("0x180", "8")} << 2;
    // Cut to 16 bits, 0x10181 would become the valid 0x181, so the range has to be judged on the
    // whole number.
    QTest::newRow("Cob-ID wider than 16 bits") << "0" << true << QStringList{rx("0x10181", "8")} << 1;
    QTest::newRow("Dimension 0") << "0" << true << QStringList{ok, ok, rx("0x183", "0")} << 3;
    // 264 is 256 + 8; cut to one byte it would pass as the valid Dimension 8.
    QTest::newRow("Dimension wider than a byte") << "0" << true << QStringList{rx("0x181", "264")} << 1;
    QTest::newRow("Dimension not integer text") << "0" << true << QStringList{rx("0x181", "8,0")} << 1;
    QTest::newRow("hidden time-out is kept, not judged") << "0" << true << QStringList{rx("0x181", "8", "x")} << 0;
    // The same column as in the case before, now shown for device type 1: even an empty text is
    // refused.
    QTest::newRow("shown time-out must be a time") << "1" << true << QStringList{rx("0x181", "8", "")} << 1;
    QTest::newRow("shown time-out in range") << "1" << true << QStringList{rx("0x181", "8", "100000000")} << 0;
    QTest::newRow("transmit: sound") << "0" << false << QStringList{okT} << 0;
    // With `OnTimer` N the timer -1 is let through. The next case has the same -1 with a
    // lower-case y, which counts as on, and is refused in row 2.
    QTest::newRow("transmit: timer off is not judged") << "1" << false << QStringList{tx("0x201", "N", "-1")} << 0;
    QTest::newRow("transmit: timer on must be a time")
        << "1" << false << QStringList{okT, tx("0x202", "y", "-1")} << 2;
    QTest::newRow("transmit: Cob-ID above the range") << "1" << false << QStringList{tx("0x580", "N", "")} << 1;
}

// Puts the same files before the check and then before the editor. For a bad row the check's first
// error must begin with file and row, such as `rpdodef.xml:2: error: `, and the editor's one box
// must name `row 2`.
void TestEditorsAgreeWithCheck::pdo_rows() {
    QFETCH(QString, deviceType);
    QFETCH(bool, receive);
    QFETCH(QStringList, rows);
    QFETCH(int, firstBadRow);

    EditorFixture f;
    QVERIFY(QDir(f.state.Project_Dir).mkdir(QStringLiteral("bin")));
    // The device type reaches the check and the editor through this file alone.
    EditorFixture::write(f.state.File_ParGen, parGenOf({{ParGen::Device_Type, deviceType}}));
    const QString path = receive ? f.state.File_RPDO : f.state.File_TPDO;
    EditorFixture::write(path, table(receive, rows));
    const QString file = QFileInfo(path).fileName();

    // Taken before the window opens, because an accepted OK writes the table anew and the check
    // would then judge the editor's output instead of the case's rows.
    const QStringList errors = errorsAbout(f, file);
    if (firstBadRow == 0)
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    else
        QVERIFY2(!errors.isEmpty() && errors.first().startsWith(QStringLiteral("%1:%2: error: ").arg(file).arg(firstBadRow)),
                 qPrintable(errors.join(u'\n')));

    std::unique_ptr<QDialog> w;
    if (receive)
        w = std::make_unique<TFPDOReceive>(f.state, f.services());
    else
        w = std::make_unique<TFPDOTransmit>(f.state, f.services());
    pressOk(*w);
    if (firstBadRow == 0) {
        QVERIFY2(f.messages.boxes.isEmpty(), qPrintable(f.messages.texts().join(u'|')));
        QCOMPARE(w->result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(f.messages.boxes.size(), 1);
        QVERIFY2(f.messages.boxes.first().text.contains(QStringLiteral("row %1").arg(firstBadRow)),
                 qPrintable(f.messages.boxes.first().text));
        // The box alone is not enough: a refused OK must not end the dialog as accepted either.
        QVERIFY(w->result() != int(QDialog::Accepted));
    }
}

// Each case changes the defaults by one or two elements and names the element both sides must
// refuse.
void TestEditorsAgreeWithCheck::communication_settings_data() {
    QTest::addColumn<ParGenChanges>("changes");
    QTest::addColumn<QString>("element"); // the first element in error, or empty

    using Changes = ParGenChanges;
    QTest::newRow("defaults") << Changes{} << "";
    // 266 is 256 + 10 and would shrink to the valid node ID 10 in one byte. In the same way the
    // 448 of the next case is 256 + 192 and would shrink to 192.
    QTest::newRow("node ID 266") << Changes{{ParGen::CAN_ID, "266"}} << "CAN_ID";
    QTest::newRow("address octet 448") << Changes{{ParGen::ETH_IP1, "448"}} << "ETH_IP1";
    QTest::newRow("time-out too wide for bank.bin") << Changes{{ParGen::CAN_TO, "70000"}} << "CAN_TO";
    // The same 70000 as in the case before; only the device type differs, and with it the width of
    // the field that receives the time-out.
    QTest::newRow("time-out held by bank2.bin")
        << Changes{{ParGen::CAN_TO, "70000"}, {ParGen::Device_Type, "1"}} << "";
    // Network start is off in the defaults, so the range of 0 to 255 seconds does not apply to
    // 1000, but the next case shows that the text must still be a number.
    QTest::newRow("unchecked delay, any number") << Changes{{ParGen::CAN_NS_Delay, "1000"}} << "";
    QTest::newRow("unchecked delay, no number") << Changes{{ParGen::CAN_NS_Delay, "later"}} << "CAN_NS_Delay";
    QTest::newRow("gateway off, any text") << Changes{{ParGen::ETH_GAT2, "x"}} << "";
    QTest::newRow("port 65536") << Changes{{ParGen::ETH_Port, "65536"}} << "ETH_Port";
    // The list has no position 5, yet neither side refuses the value.
    QTest::newRow("out-of-list device type is kept") << Changes{{ParGen::Device_Type, "5"}} << "";
}

// Works like the table test, except that the check names the element instead of a row, as in
// `ParGen.xml: CAN_ID: error: `.
void TestEditorsAgreeWithCheck::communication_settings() {
    QFETCH(ParGenChanges, changes);
    QFETCH(QString, element);

    EditorFixture f;
    QVERIFY(QDir(f.state.Project_Dir).mkdir(QStringLiteral("bin")));
    EditorFixture::write(f.state.File_ParGen, parGenOf(changes));
    const QStringList errors = errorsAbout(f, QStringLiteral("ParGen.xml"));
    if (element.isEmpty())
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    else
        QVERIFY2(!errors.isEmpty() && errors.first().startsWith(QStringLiteral("ParGen.xml: %1: error: ").arg(element)),
                 qPrintable(errors.join(u'\n')));

    TFParGen w(f.state, f.services());
    pressOk(w);
    if (element.isEmpty()) {
        QVERIFY2(f.messages.boxes.isEmpty(), qPrintable(f.messages.texts().join(u'|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(f.messages.boxes.size(), 1);
        // The editor's message is the check's for that element, unless the text is no number at all,
        // which the check words as the builder sees it.
        const QString shown = f.messages.boxes.first().text;
        QVERIFY2(errors.first().endsWith(shown) || errors.first().contains(QStringLiteral("is not an integer")),
                 qPrintable(shown));
        QVERIFY(w.result() != int(QDialog::Accepted));
    }
}

QTEST_MAIN(TestEditorsAgreeWithCheck)
#include "tst_editors_agree_with_check.moc"
