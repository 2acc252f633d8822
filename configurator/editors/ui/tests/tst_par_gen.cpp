/*
 * Tests the communication settings window, `TFParGen`, from reading its XML file to writing it on
 * OK. A test builds its own `EditorFixture`, writes a parameter file if it needs one, shows the
 * window and works its controls by object name. It then looks at the controls, at the recorded
 * message boxes and at the file left on disk. Showing the window loads the file, so a file has to
 * be in place before `show()`, and a second showing reads it again. Values travel as lists in one
 * fixed element order, which the file written by OK must follow too.
 */
#include "editors/ui/tests/editor_fixture.h"
#include "editors/ui/tf_par_gen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The elements in the order in which OK writes them. Value lists run parallel to this one, so an
// index such as 20 for `ETH_Port` or 21 for `ETH_Proto` means the same place in both.
const QStringList kNames = {
    QStringLiteral("Device_Type"), QStringLiteral("CAN_ID"),       QStringLiteral("CAN_BR"),
    QStringLiteral("CAN_Start"),   QStringLiteral("CAN_NetStart"), QStringLiteral("CAN_NS_Delay"),
    QStringLiteral("CAN_TO"),      QStringLiteral("ETH_IP1"),      QStringLiteral("ETH_IP2"),
    QStringLiteral("ETH_IP3"),     QStringLiteral("ETH_IP4"),      QStringLiteral("ETH_SM1"),
    QStringLiteral("ETH_SM2"),     QStringLiteral("ETH_SM3"),      QStringLiteral("ETH_SM4"),
    QStringLiteral("ETH_GAT1"),    QStringLiteral("ETH_GAT2"),     QStringLiteral("ETH_GAT3"),
    QStringLiteral("ETH_GAT4"),    QStringLiteral("EN_GAT"),       QStringLiteral("ETH_Port"),
    QStringLiteral("ETH_Proto")};

// What the window holds when no file gives a value, place for place with `kNames`. For lists the
// text is a position: the 8 for `CAN_BR` is the entry 1000K.
const QStringList kDefaults = {"0",   "10",  "8",   "0", "0",   "0",   "10000", "192", "168", "0",     "5",
                               "255", "255", "255", "0", "192", "168", "0",     "1",   "0",   "10001", "0"};

// Writes the elements in the order given, so a test can leave one out or turn the order round.
// Texts are not escaped. The comment after the root is the one the window itself writes at the end
// of its file.
QByteArray parGenXml(const QList<QPair<QString, QString>> &elements) {
    QByteArray xml = "<GeneralParameter>";
    for (const auto &e : elements)
        xml += "<" + e.first.toUtf8() + ">" + e.second.toUtf8() + "</" + e.first.toUtf8() + ">";
    return xml + "</GeneralParameter><!--SW_VERSION = 2.102-->";
}

// Pairs by position, so `values` needs at least as many entries as `kNames`; a shorter list would
// be read past its end.
QList<QPair<QString, QString>> named(const QStringList &values) {
    QList<QPair<QString, QString>> out;
    for (int i = 0; i < kNames.size(); ++i)
        out << qMakePair(kNames[i], values[i]);
    return out;
}

// Ends the whole run when the control does not exist. `QVERIFY` cannot be used here, since its
// plain `return` does not compile in a function that returns a pointer, and callers use the result
// without testing it.
template <typename T> T *child(QWidget &w, const QString &name) {
    T *c = w.findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

void click(QWidget &w, const char *button) {
    child<QPushButton>(w, QString::fromLatin1(button))->click();
}

} // namespace

class TestParGen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults_without_file();
    void one_element_missing();
    void validation_data();
    void validation();
    void element_order_after_ok();
    void list_position_outside_list();
    void geometry_data();
    void geometry();
    void collapsed_state_kept_between_showings();
    void dot_moves_focus();
    void cancel_asks_only_after_a_real_change();
    void unreadable_file_resets_and_is_kept();
    void language_refills_device_list();
    void failed_write_keeps_window_open();
    void activation_moves_window_onto_screen();
    void other_generation_is_written();
    void escape_or_close_box_with_edits_asks_to_save();
};

// A folder without a parameter file is a normal start and not an error: every element takes its
// default and no box appears.
void TestParGen::defaults_without_file() {
    EditorFixture f;
    TFParGen w(f.state, f.services());
    w.show();
    QCOMPARE(w.elementTexts(), kDefaults);
    QCOMPARE(child<QComboBox>(w, "CB_Baud_CANopen")->currentText(), QStringLiteral("1000K"));
    QCOMPARE(child<QComboBox>(w, "CB_Select_Device")->currentText(),
             QStringLiteral("Device till April 2014 (with Jumper)"));
    QCOMPARE(child<QComboBox>(w, "CB_Eth_Protocol")->currentText(), QStringLiteral("UDP"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Set Communication"));
    QCOMPARE(child<QGroupBox>(w, "GB_CANopen")->title(), QStringLiteral(" CANopen "));
    QVERIFY(f.messages.boxes.isEmpty());
}

// An element absent from the file falls back to its own default and leaves the others as read.
void TestParGen::one_element_missing() {
    EditorFixture f;
    QStringList values = {"1",   "0x7F", "3", "1", "1",  "12", "500", "10",  "1", "2",   "3",
                          "255", "255",  "0", "0", "10", "1",  "2",   "254", "1", "502", "1"};
    auto elements = named(values);
    // Drops the port 502 from the file. Further down the same place is set to the default 10001,
    // which is what the window must show instead.
    elements.removeAt(20); // ETH_Port
    f.write(f.state.File_ParGen, parGenXml(elements));
    TFParGen w(f.state, f.services());
    w.show();
    values[20] = QStringLiteral("10001");
    QCOMPARE(w.elementTexts(), values);
    // Position 3 of the baud list, as the file says.
    QCOMPARE(child<QComboBox>(w, "CB_Baud_CANopen")->currentText(), QStringLiteral("100K"));
    QVERIFY(child<QCheckBox>(w, "CB_Eth_EN_GAT")->isChecked());
}

// The edits are applied to the defaults, so a case lists only what it changes. Limits are tried on
// both sides, such as 127 and 128 for the node or 65535 and 65536 for the port.
void TestParGen::validation_data() {
    QTest::addColumn<QString>("edits");   // name=value;…, CB_… = 1 ticks a box
    QTest::addColumn<QString>("message"); // empty: OK writes the file
    QTest::addColumn<QString>("written"); // element=text expected in the file after OK

    const QString id = QStringLiteral("Error CANopen!! Device ID must be between 1 and 127");
    QTest::newRow("node 0") << "E_ID_CANopen=0" << id << "";
    QTest::newRow("node 128") << "E_ID_CANopen=128" << id << "";
    QTest::newRow("node 127") << "E_ID_CANopen=127"
                              << ""
                              << "CAN_ID=127";
    // The text is checked as a number but stored as typed, so 0x7F is not turned into 127.
    QTest::newRow("node 0x7F as typed") << "E_ID_CANopen=0x7F"
                                        << ""
                                        << "CAN_ID=0x7F";
    // A blank after the digits makes the text no number, even though 12 alone would be in range.
    QTest::newRow("node blank after digits") << "E_ID_CANopen=12 " << id << "";
    QTest::newRow("delay 300, no network start") << "E_NO_Delay_CANopen=300"
                                                 << ""
                                                 << "CAN_NS_Delay=300";
    // bank.bin holds the delay whether network start is on or not, so it must be a number.
    QTest::newRow("delay abc, no network start")
        << "E_NO_Delay_CANopen=abc"
        << "Error CANopen!! Delay must be a number the device can hold, also while network start is off" << "";
    QTest::newRow("delay 300, network start") << "E_NO_Delay_CANopen=300;CB_Net_Ope_CANopen=1"
                                              << "Error CANopen!! Delay must be between 0 and 255 seconds"
                                              << "";
    // The highest delay allowed with network start on. The case looks for `CAN_NetStart` in the
    // file, which also shows that the tick was saved.
    QTest::newRow("delay 255, network start") << "E_NO_Delay_CANopen=255;CB_Net_Ope_CANopen=1"
                                              << ""
                                              << "CAN_NetStart=1";
    const QString sdo = QStringLiteral("Error CANopen!! TimeOut SDO must be between 0 and 100000");
    QTest::newRow("sdo 100001") << "E_SDO_TO_CANopen=100001" << sdo << "";
    QTest::newRow("sdo -1") << "E_SDO_TO_CANopen=-1" << sdo << "";
    // bank.bin, which the older device receives, holds the time-out in 16 bits; bank2.bin in 32.
    QTest::newRow("sdo 100000, older device")
        << "E_SDO_TO_CANopen=100000"
        << "Error CANopen!! TimeOut SDO must be between 0 and 65535 for the device till April 2014" << "";
    QTest::newRow("sdo 65535, older device") << "E_SDO_TO_CANopen=65535"
                                             << ""
                                             << "CAN_TO=65535";
    // Position 1 of the device list is the newer device, so the same 100000 that was refused two
    // cases earlier is now accepted.
    QTest::newRow("sdo 100000, device with Dip-Switch") << "E_SDO_TO_CANopen=100000;CB_Select_Device=1"
                                                        << ""
                                                        << "CAN_TO=100000";
    QTest::newRow("ip4 empty") << "E_IP4="
                               << "Error Ethernet!! IP Address 4 must be between 0 and 255"
                               << "";
    QTest::newRow("mask 3 256") << "E_SM3=256"
                                << "Error Ethernet!! SUBNET Mask 3 must be between 0 and 255"
                                << "";
    // While the gateway is not ticked its octets are not judged, and 999 goes into the file
    // unchanged.
    QTest::newRow("gateway 999 unticked") << "E_GAT1=999;E_GAT4=999"
                                          << ""
                                          << "ETH_GAT1=999";
    QTest::newRow("gateway 999 ticked") << "E_GAT1=999;CB_Eth_EN_GAT=1"
                                        << "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255"
                                        << "";
    // $100 is hexadecimal for 256, one more than an octet can hold.
    QTest::newRow("gateway 4 ticked") << "E_GAT4=$100;CB_Eth_EN_GAT=1"
                                      << "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255"
                                      << "";
    const QString port = QStringLiteral("Error Ethernet!! PORT must be between 0 and 65535");
    QTest::newRow("port 65536") << "E_PORT=65536" << port << "";
    QTest::newRow("port 0") << "E_PORT=0"
                            << ""
                            << "ETH_Port=0";
    // Node and port are both wrong, but the user gets one box, for the node.
    QTest::newRow("only the first failure") << "E_ID_CANopen=0;E_PORT=70000" << id << "";
}

// Applies the edits, presses OK and then expects one of two outcomes: an accepted dialog with the
// element in the file, or exactly one error box with the window still open and no file created.
void TestParGen::validation() {
    QFETCH(QString, edits);
    QFETCH(QString, message);
    QFETCH(QString, written);

    EditorFixture f;
    TFParGen w(f.state, f.services());
    w.show();
    for (const QString &pair : edits.split(QLatin1Char(';'))) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        // Everything after the first equals sign is the value, so `E_IP4=` empties the field.
        const QString value = pair.section(QLatin1Char('='), 1);
        // The control's type decides how the value is used, because the prefix `CB_` is shared by
        // check boxes and lists. `findChild` gives null for a name of another type, so the lookup
        // falls through to the next kind; for a list the value is the position. A name that fits
        // none of them ends in `child`, which stops the run.
        if (auto *box = w.findChild<QCheckBox *>(name))
            box->setChecked(value == QLatin1String("1"));
        else if (auto *list = w.findChild<QComboBox *>(name))
            list->setCurrentIndex(value.toInt());
        else
            child<QLineEdit>(w, name)->setText(value);
    }
    click(w, "Btn_OK");

    if (message.isEmpty()) {
        QVERIFY2(f.messages.boxes.isEmpty(), qPrintable(f.messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const auto elements = EditorFixture::elements(f.state.File_ParGen);
        const QString name = written.section(QLatin1Char('='), 0, 0);
        QVERIFY(elements.contains(qMakePair(name, written.section(QLatin1Char('='), 1))));
    } else {
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(f.state.File_ParGen));
    }
}

// The file is read by element name and written in the fixed order. The input is turned round
// completely, and node ID 33 differs from the default 10, so falling back to the defaults would
// not pass.
void TestParGen::element_order_after_ok() {
    EditorFixture f;
    QStringList values = kDefaults;
    values[1] = QStringLiteral("33");
    auto elements = named(values);
    std::reverse(elements.begin(), elements.end());
    f.write(f.state.File_ParGen, parGenXml(elements));

    TFParGen w(f.state, f.services());
    w.show();
    click(w, "Btn_OK");
    QCOMPARE(EditorFixture::elements(f.state.File_ParGen), named(values));
    QDomDocument doc;
    QVERIFY(doc.setContent(EditorFixture::read(f.state.File_ParGen)));
    // An XML declaration would come first as a node of its own, so this also shows that the file
    // starts directly with the root element.
    QCOMPARE(doc.firstChild().nodeName(), QStringLiteral("GeneralParameter"));
    QVERIFY(doc.firstChild().nextSibling().isComment());
    QCOMPARE(doc.firstChild().nextSibling().nodeValue(), QStringLiteral("SW_VERSION = 2.102"));
}

// Three list values that are not plain positions. 5 selects nothing and is written back as 5, so a
// device type the list does not know survives OK. `abc` falls back to 1000K and is written as 8.
// 0x1 selects TCP and is written as 1, because a list writes its position and not the text that
// was read.
void TestParGen::list_position_outside_list() {
    EditorFixture f;
    QStringList values = kDefaults;
    values[0] = QStringLiteral("5");    // Device_Type
    values[2] = QStringLiteral("abc");  // CAN_BR: fallback 1000K
    values[21] = QStringLiteral("0x1"); // ETH_Proto: TCP
    f.write(f.state.File_ParGen, parGenXml(named(values)));

    TFParGen w(f.state, f.services());
    w.show();
    QCOMPARE(child<QComboBox>(w, "CB_Select_Device")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(w, "CB_Baud_CANopen")->currentText(), QStringLiteral("1000K"));
    QCOMPARE(child<QComboBox>(w, "CB_Eth_Protocol")->currentText(), QStringLiteral("TCP"));
    click(w, "Btn_OK");
    const auto written = EditorFixture::elements(f.state.File_ParGen);
    QCOMPARE(written.value(0).second, QStringLiteral("5"));
    QCOMPARE(written.value(2).second, QStringLiteral("8"));
    QCOMPARE(written.value(21).second, QStringLiteral("1"));
}

// The expected numbers follow from stacking: a group starts 6 below the end of the one above, the
// buttons 13 below the last group, and the window ends 13 below the 28 high buttons. All expanded:
// 70 + 58 + 6 = 134, 134 + 193 + 6 = 333, 333 + 259 + 13 = 605 and 605 + 28 + 13 = 646.
void TestParGen::geometry_data() {
    QTest::addColumn<QStringList>("collapse");
    QTest::addColumn<QList<int>>("tops");    // device, CANopen, Ethernet
    QTest::addColumn<QList<int>>("heights"); // device, CANopen, Ethernet
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("clientHeight");

    QTest::newRow("all expanded") << QStringList{} << QList<int>{70, 134, 333} << QList<int>{58, 193, 259}
                                  << 605 << 646;
    // Collapsing takes the group from 193 to 26, so everything below moves up by 167: 333 to 166,
    // 605 to 438 and 646 to 479.
    QTest::newRow("CANopen collapsed") << QStringList{"Btn_CANopen_Collapse"} << QList<int>{70, 134, 166}
                                       << QList<int>{58, 26, 259} << 438 << 479;
    QTest::newRow("device collapsed") << QStringList{"Btn_Select_Device_Collapse"} << QList<int>{70, 102, 301}
                                      << QList<int>{26, 193, 259} << 573 << 614;
    QTest::newRow("all collapsed") << QStringList{"Btn_Select_Device_Collapse", "Btn_CANopen_Collapse",
                                                  "Btn_Ethernet_Collapse"}
                                   << QList<int>{70, 102, 134} << QList<int>{26, 26, 26} << 173 << 214;
    // Same numbers as all expanded, so collapsing and expanding leaves no offset behind.
    QTest::newRow("collapsed and expanded again")
        << QStringList{"Btn_CANopen_Collapse", "Btn_Ethernet_Collapse", "Btn_CANopen_Expande",
                       "Btn_Ethernet_Expande"}
        << QList<int>{70, 134, 333} << QList<int>{58, 193, 259} << 605 << 646;
}

// Clicks the listed buttons in order, expanding ones included, and compares positions only after
// the last click.
void TestParGen::geometry() {
    QFETCH(QStringList, collapse);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, heights);
    QFETCH(int, buttons);
    QFETCH(int, clientHeight);

    EditorFixture f;
    TFParGen w(f.state, f.services());
    w.show();
    for (const QString &b : collapse)
        click(w, b.toLatin1().constData());
    const QStringList groups = {"GB_select_Device", "GB_CANopen", "GB_Ethernet"};
    for (int i = 0; i < 3; ++i) {
        const QRect g = child<QGroupBox>(w, groups[i])->geometry();
        // Left edge and width never change: 8 + 296 + 8 gives the window width of 312, and the
        // Cancel button ends at 192 + 112 = 304, level with the groups.
        QCOMPARE(g, QRect(8, tops[i], 296, heights[i]));
    }
    QCOMPARE(child<QPushButton>(w, "Btn_OK")->geometry(), QRect(71, buttons, 112, 28));
    QCOMPARE(child<QPushButton>(w, "Btn_Cancel")->geometry(), QRect(192, buttons, 112, 28));
    QCOMPARE(w.size(), QSize(312, clientHeight));
}

// Showing the window again reloads the values but must not unfold the groups. The Ethernet group
// stays at 166, its place under a collapsed CANopen group, and the button offered is the one that
// expands.
void TestParGen::collapsed_state_kept_between_showings() {
    EditorFixture f;
    TFParGen w(f.state, f.services());
    w.show();
    click(w, "Btn_CANopen_Collapse");
    w.hide();
    w.show();
    QVERIFY(!w.GB_CANopen_Visible);
    QCOMPARE(child<QGroupBox>(w, "GB_Ethernet")->y(), 166);
    QVERIFY(child<QPushButton>(w, "Btn_CANopen_Expande")->isVisible());
    QVERIFY(!child<QLineEdit>(w, "E_ID_CANopen")->isVisible());
}

// In an address octet the dot acts as a key to the next field, as when typing a whole address in
// one go. In the port field it is an ordinary character.
void TestParGen::dot_moves_focus() {
    EditorFixture f;
    TFParGen w(f.state, f.services());
    w.show();
    w.activateWindow();
    // `hasFocus()` is true only in the active window, so the test has to wait for activation
    // before it moves the focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));

    auto *ip4 = child<QLineEdit>(w, "E_IP4");
    ip4->setFocus();
    QTest::keyClick(ip4, '.');
    // The dot is swallowed: the text is still the default 5 and the focus has gone on to the first
    // mask octet.
    QCOMPARE(ip4->text(), QStringLiteral("5"));
    QVERIFY(child<QLineEdit>(w, "E_SM1")->hasFocus());

    auto *gat4 = child<QLineEdit>(w, "E_GAT4");
    gat4->setFocus();
    // The last gateway octet holds 1, so typing 7 makes it 17. The dot after it is dropped here as
    // well, but the focus stays where it is.
    QTest::keyClicks(gat4, "7.");
    QCOMPARE(gat4->text(), QStringLiteral("17"));
    QVERIFY(gat4->hasFocus());

    auto *port = child<QLineEdit>(w, "E_PORT");
    port->setFocus();
    QTest::keyClick(port, '.');
    QCOMPARE(port->text(), QStringLiteral("10001."));
}

// The three showings run on one window, so each also shows that loading again starts from an
// unchanged state.
void TestParGen::cancel_asks_only_after_a_real_change() {
    EditorFixture f;
    QStringList values = kDefaults;
    // Values other than the defaults, one of them behind a check box, so that loading really
    // alters controls and could be mistaken for an edit.
    values[1] = QStringLiteral("42");
    values[4] = QStringLiteral("1");
    f.write(f.state.File_ParGen, parGenXml(named(values)));
    TFParGen w(f.state, f.services());

    // Loading alone is no change.
    w.show();
    click(w, "Btn_Cancel");
    QVERIFY(f.messages.boxes.isEmpty());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!w.isVisible());

    // An edit undone asks nothing.
    w.show();
    auto *port = child<QLineEdit>(w, "E_PORT");
    port->setText(QStringLiteral("1"));
    port->setText(QStringLiteral("10001"));
    // Two clicks bring the box back to the ticked state it was loaded with.
    child<QCheckBox>(w, "CB_Net_Ope_CANopen")->click();
    child<QCheckBox>(w, "CB_Net_Ope_CANopen")->click();
    click(w, "Btn_Cancel");
    QVERIFY(f.messages.boxes.isEmpty());
    QVERIFY(!w.isVisible());

    // A real change asks; No stays, Yes leaves without writing.
    w.show();
    child<QComboBox>(w, "CB_Eth_Protocol")->setCurrentIndex(1);
    f.messages.answer = MessageService::Answer::No;
    click(w, "Btn_Cancel");
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Do you want to exit without saving changes?")});
    QCOMPARE(f.messages.boxes.first().buttons, MessageService::Buttons::YesNo);
    QVERIFY(w.isVisible());
    f.messages.answer = MessageService::Answer::Yes;
    click(w, "Btn_Cancel");
    QVERIFY(!w.isVisible());
    // Leaving with Yes must not write, so the file still holds the TCP/UDP choice it was loaded
    // with.
    QCOMPARE(EditorFixture::elements(f.state.File_ParGen), named(values));
}

// A file that cannot be read puts every value back to its default, and the next OK first keeps the
// broken file as `.bak`. The first showing loads 55 on purpose, so that values left over from it
// would be noticed.
void TestParGen::unreadable_file_resets_and_is_kept() {
    EditorFixture f;
    QStringList values = kDefaults;
    values[1] = QStringLiteral("55");
    f.write(f.state.File_ParGen, parGenXml(named(values)));
    TFParGen w(f.state, f.services());
    w.show();
    QCOMPARE(child<QLineEdit>(w, "E_ID_CANopen")->text(), QStringLiteral("55"));
    w.hide();

    // The root element is never closed. The 66 in it could be picked out, but nothing is taken
    // from a file that does not parse as a whole.
    const QByteArray broken = "<GeneralParameter><CAN_ID>66</CAN_ID>";
    f.write(f.state.File_ParGen, broken);
    w.show();
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
    QVERIFY(!f.messages.boxes.first().text.isEmpty());
    QCOMPARE(w.elementTexts(), kDefaults); // not the previous showing's 55

    click(w, "Btn_OK");
    QVERIFY(!w.isVisible());
    // The copy must equal the broken file byte for byte, since the file itself now holds the
    // defaults.
    QCOMPARE(EditorFixture::read(f.state.File_ParGen + QStringLiteral(".bak")), broken);
    QCOMPARE(EditorFixture::elements(f.state.File_ParGen), named(kDefaults));
}

// `Set_Lang` takes changed texts into a window that already exists: text 96 becomes entry 1 of the
// device list and text 110 the tool tip of the expand button. After the refill, showing the window
// must still select entry 0, the default device.
void TestParGen::language_refills_device_list() {
    EditorFixture f;
    TFParGen w(f.state, f.services());
    f.state.SL_Lang[96] = QStringLiteral("Neues Gerät");
    f.state.SL_Lang[110] = QStringLiteral("Aufklappen");
    w.Set_Lang();
    auto *list = child<QComboBox>(w, "CB_Select_Device");
    QCOMPARE(list->itemText(1), QStringLiteral("Neues Gerät"));
    QCOMPARE(child<QPushButton>(w, "Btn_CANopen_Expande")->toolTip(), QStringLiteral("Aufklappen"));
    w.show();
    QCOMPARE(list->currentIndex(), 0);
}

void TestParGen::failed_write_keeps_window_open() {
    EditorFixture f;
    // The folder does not exist, so reading finds no file, which raises no message, while writing
    // fails. The single box therefore comes from OK.
    f.state.File_ParGen = f.dir.filePath(QStringLiteral("gone/ParGen.xml")); // folder removed meanwhile
    TFParGen w(f.state, f.services());
    w.show();
    click(w, "Btn_OK");
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
    QVERIFY(w.isVisible());
    QVERIFY(!f.messages.boxes.first().text.isEmpty());
}

// A window whose title bar lies above the screen cannot be dragged back with the mouse, so
// activation lifts it to the top edge: y goes from -30 to 0 and x stays at 40.
void TestParGen::activation_moves_window_onto_screen() {
    EditorFixture f;
    TFParGen w(f.state, f.services());
    w.show();
    w.move(40, -30);
    QEvent activate(QEvent::WindowActivate);
    // Sent directly, so the handler has run before the next line and the test does not depend on
    // the window system activating the window.
    QApplication::sendEvent(&w, &activate);
    QCOMPARE(w.pos(), QPoint(40, 0));
}

// Choosing the other device leaves the window at its fully expanded size of 312 by 646, sets
// `Is_Change` and is written as list position 1.
void TestParGen::other_generation_is_written() {
    EditorFixture f;
    TFParGen w(f.state, f.services());
    w.show();
    child<QComboBox>(w, "CB_Select_Device")->setCurrentIndex(1);
    QCOMPARE(w.size(), QSize(312, 646));
    QVERIFY(w.Is_Change);
    click(w, "Btn_OK");
    QCOMPARE(EditorFixture::elements(f.state.File_ParGen).value(0),
             qMakePair(QStringLiteral("Device_Type"), QStringLiteral("1")));
}

// Closing by the window frame or by Escape offers to save, to discard or to stay, unlike the
// Cancel button with its yes or no question. Cancel as the answer keeps the window open and writes
// nothing.
void TestParGen::escape_or_close_box_with_edits_asks_to_save() {
    EditorFixture f;
    TFParGen w(f.state, f.services());
    w.show();
    w.findChild<QLineEdit *>(QStringLiteral("E_ID_CANopen"))->setText(QStringLiteral("42"));
    f.messages.leaving = MessageService::Answer::Cancel;
    w.close();
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // One box for the close and one for Escape, so both ways out ask.
    QCOMPARE(f.messages.boxes.size(), 2);
    QCOMPARE(f.messages.boxes.at(1).buttons, MessageService::Buttons::SaveDiscardCancel);
    QVERIFY(!QFile::exists(f.state.File_ParGen));

    // Save as the answer writes the file as part of closing, without a click on OK.
    f.messages.leaving = MessageService::Answer::Save;
    w.close();
    QVERIFY(!w.isVisible());
    QVERIFY(EditorFixture::elements(f.state.File_ParGen).contains(qMakePair(QStringLiteral("CAN_ID"), QStringLiteral("42"))));
}

QTEST_MAIN(TestParGen)
#include "tst_par_gen.moc"
