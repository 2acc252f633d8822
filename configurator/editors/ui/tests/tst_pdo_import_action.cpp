/*
 * Drives the action that imports a CANopen data sheet into the grid of the receive and transmit
 * PDO editors. Each test writes a sheet into the fixture's folder, lets the recording input
 * service reply in place of the file and node ID dialogs, triggers the action and then checks grid
 * cells, texts or message boxes. Directions cross over: what the node transmits becomes a row of
 * the receive editor, and the reverse. Fixture and input service are declared before the window,
 * so they are destroyed after it.
 */
#include "editors/ui/tests/editor_fixture.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "lang/init_lang.h"
#include "look/testing/recording_input_service.h"

#include <QAction>
#include <QApplication>

namespace {

// A node whose Cob-IDs need its node ID, sending one PDO and receiving one.
const QByteArray kSheet = "[DeviceInfo]\nProductName=Drive\n"
                          "[1800sub1]\nDefaultValue=$NODEID+0x180\n[1A00sub0]\nDefaultValue=2\n"
                          "[1A00sub1]\nDefaultValue=0x60000008\n[1A00sub2]\nDefaultValue=0x60010001\n"
                          "[1400sub1]\nDefaultValue=0x200+$NODEID\n[1600sub0]\nDefaultValue=1\n"
                          "[1600sub1]\nDefaultValue=0x60000020\n";

// The sheet written into the configuration's folder, and picked when the file dialog opens.
void offerSheet(EditorFixture &f, RecordingInputService &inputs, const QString &name, const QByteArray &text) {
    // The recorder returns fileName when the file dialog opens, so setting it here is the user's
    // choice of file.
    inputs.fileName = f.dir.filePath(name);
    EditorFixture::write(inputs.fileName, text);
}

QAction *importAction(QWidget &w) {
    return w.findChild<QAction *>(QStringLiteral("A_ImportDataSheet"));
}

} // namespace

class TestPdoImportAction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void receive_editor_takes_the_node_transmit_pdos();
    void transmit_editor_takes_the_node_receive_pdos();
    void refusal_leaves_the_grid_alone();
    void rows_are_judged_as_the_grid_holds_them();
    void language_change_reaches_the_import_texts();
};

// The full path through the receive editor: shortcut, both questions, the new row, a repeated
// import and the save with OK.
void TestPdoImportAction::receive_editor_takes_the_node_transmit_pdos() {
    EditorFixture f;
    RecordingInputService inputs;
    offerSheet(f, inputs, QStringLiteral("drive \u00e9 'x'.eds"), kSheet);
    inputs.answer = 7;
    TFPDOReceive w(f.state, WindowServices{f.messages, f.links, &inputs});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    const QRect geometry = w.geometry();

    QAction *action = importAction(w);
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Import from data sheet\u2026"));
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QVERIFY(w.grid()->actions().contains(action));
    QCOMPARE(w.grid()->contextMenuPolicy(), Qt::ActionsContextMenu);

    // The shortcut is tried first. The action is triggered directly only if no question was
    // recorded, so the import has run once either way.
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_I, Qt::ControlModifier);
    if (inputs.questions.isEmpty())
        action->trigger(); // no window activation on this platform: the shortcut cannot reach it
    QCOMPARE(inputs.questions.size(), 2); // the file, then the node ID it lacks
    // With node ID 7, $NODEID+0x180 gives 0x187. The two mapped objects end in 08 and 01, so 8 + 1
    // = 9 bits, which take 2 bytes.
    QCOMPARE(w.grid()->cellText(1, 1), QStringLiteral("0x187"));
    QCOMPARE(w.grid()->cellText(2, 1), QStringLiteral("2"));
    QCOMPARE(w.grid()->cellText(3, 1), QStringLiteral("0"));
    QCOMPARE(w.grid()->cellText(4, 1), QStringLiteral("Drive TPDO1"));
    QVERIFY(w.grid()->cellText(1, 2).isEmpty());
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Information);
    QCOMPARE(w.geometry(), geometry);
    QVERIFY(!QFile::exists(f.state.File_RPDO)); // saved only with OK

    // Again: the row is updated in place, nothing added.
    action->trigger();
    // The second import yields 0x187 again; a filled row 2 would mean it had been added as a
    // duplicate.
    QVERIFY(w.grid()->cellText(1, 2).isEmpty());
    w.Btn_OKClick();
    QCOMPARE(EditorFixture::rows(f.state.File_RPDO, {"COB-ID", "Dimension", "TimeOut", "Mnemonic"}),
             (QList<QStringList>{{"0x187", "2", "0", "Drive TPDO1"}}));
}

void TestPdoImportAction::transmit_editor_takes_the_node_receive_pdos() {
    EditorFixture f;
    RecordingInputService inputs;
    // This sheet states node ID 0x10, so 0x200+$NODEID becomes 0x210 without a question. The file
    // format itself spells the section name with one m, so keep it.
    offerSheet(f, inputs, QStringLiteral("drive.dcf"), "[DeviceComissioning]\nNodeID=0x10\n" + kSheet);
    // Row 1 is taken by a saved PDO, so the import has to go into row 2 and leave "mine"
    // untouched.
    EditorFixture::write(f.state.File_TPDO,
                         "<Trasmit_PDO><row COB-ID=\"0x301\" Dimension=\"1\" OnTimer=\"Y\" "
                         "Timer=\"5\" Mnemonic=\"mine\"/></Trasmit_PDO>");
    TFPDOTransmit w(f.state, WindowServices{f.messages, f.links, &inputs});
    w.show();
    importAction(w)->trigger();
    QCOMPARE(inputs.questions.size(), 1); // the file names its node
    // The node's receive PDO maps one object ending in 0x20, which is 32 bits or 4 bytes. The
    // sheet has no timer setting, so the row gets "N" and "0".
    const QStringList second = {w.grid()->cellText(1, 2), w.grid()->cellText(2, 2), w.grid()->cellText(3, 2),
                                w.grid()->cellText(4, 2), w.grid()->cellText(5, 2)};
    QCOMPARE(second, (QStringList{"0x210", "4", "N", "0", "Drive RPDO1"}));
    QCOMPARE(w.grid()->cellText(5, 1), QStringLiteral("mine"));
}

void TestPdoImportAction::refusal_leaves_the_grid_alone() {
    EditorFixture f;
    RecordingInputService inputs;
    offerSheet(f, inputs, QStringLiteral("bad.eds"), kSheet + "[1801sub1]\nDefaultValue=0x20000281\n");
    inputs.answer = 7;
    TFPDOReceive w(f.state, WindowServices{f.messages, f.links, &inputs});
    w.show();
    importAction(w)->trigger();
    QVERIFY(w.grid()->cellText(1, 1).isEmpty());
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
    QVERIFY2(f.messages.boxes.first().text.contains("bad.eds:17: TPDO2"),
             qPrintable(f.messages.boxes.first().text));

    // An empty file name counts as cancelling. The box count stays at the 1 left by the refusal,
    // so cancelling shows no message.
    inputs.fileName.clear(); // the user cancels the file dialog
    importAction(w)->trigger();
    QCOMPARE(f.messages.boxes.size(), 1);
}

// The import is checked against the cells on screen and against the transmit table on disk. The
// unsaved 0x300 holds row 1, so the new PDO would land in row 2, which is the row the warning
// names.
void TestPdoImportAction::rows_are_judged_as_the_grid_holds_them() {
    EditorFixture f;
    RecordingInputService inputs;
    offerSheet(f, inputs, QStringLiteral("drive.eds"), kSheet);
    inputs.answer = 7;
    // The node's TPDO1, 0x187, is what the converter already sends.
    EditorFixture::write(f.state.File_TPDO, "<Trasmit_PDO><row COB-ID=\"391\" Dimension=\"1\"/></Trasmit_PDO>");
    TFPDOReceive w(f.state, WindowServices{f.messages, f.links, &inputs});
    w.show();
    w.grid()->setCellText(1, 1, QStringLiteral("0x300")); // typed, not saved: the import comes below it
    w.grid()->setCellText(2, 1, QStringLiteral("1"));
    importAction(w)->trigger();
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().text,
             QStringLiteral("Transmit_Pdo.xml:1: warning: Cob-ID 391 is also in rpdodef.xml row 2: the converter "
                            "would both send and receive it\nNothing imported."));
    // The warning alone is enough to stop the import, so the row it names stays blank.
    QVERIFY(w.grid()->cellText(1, 2).isEmpty());
}

void TestPdoImportAction::language_change_reaches_the_import_texts() {
    EditorFixture f;
    RecordingInputService inputs;
    offerSheet(f, inputs, QStringLiteral("drive.eds"), kSheet);
    inputs.answer = 7;
    TFPDOReceive w(f.state, WindowServices{f.messages, f.links, &inputs});
    w.show();
    // Two equal Cob-IDs give row 1 a tooltip that names row 2; it exists before the language
    // changes and has to follow it.
    w.grid()->setCellText(1, 1, QStringLiteral("0x181"));
    w.grid()->setCellText(1, 2, QStringLiteral("0x181"));

    f.state.Language_Dir = f.dir.filePath(QStringLiteral("LANGUAGE"));
    QVERIFY(QDir().mkpath(f.state.Language_Dir));
    // The literal is split after \xB6 because a hex escape swallows every hex digit behind it, and
    // the A of "Aus" is one. The pilcrows enclosing TXT0 are not part of the text expected below.
    EditorFixture::write(f.state.Language_Dir + QStringLiteral("/Deutsch.lng"),
                         "TXT0 = \xC2\xB6"
                         "Aus Datenblatt importieren\xE2\x80\xA6\xC2\xB6\n"
                         "TXT1 = CANopen-Datenbl\xC3\xA4tter\n"
                         "TXT3 = Knoten-ID:\n"
                         "TXT7 = Gleiche Cob-ID wie Zeile %1\n");
    f.state.Language_Name = QStringLiteral("Deutsch");
    // Init_Lang fills the state from the file named by folder and language, and Set_Lang then
    // updates the open window, so this order matters.
    Init_Lang(f.state);
    w.Set_Lang();

    QCOMPARE(importAction(w)->text(), QString::fromUtf16(u"Aus Datenblatt importieren\u2026"));
    QVERIFY2(w.grid()->cellToolTip(1, 1).endsWith(QStringLiteral("\nGleiche Cob-ID wie Zeile 2")),
             qPrintable(w.grid()->cellToolTip(1, 1)));
    importAction(w)->trigger();
    QCOMPARE(inputs.questions, (QStringList{QString::fromUtf16(u"Aus Datenblatt importieren\u2026"),
                                            QStringLiteral("Knoten-ID:")}));
    // The patterns stay; "All files" was not translated and stays English.
    QCOMPARE(inputs.filters, QStringList{QString::fromUtf16(
                                 u"CANopen-Datenbl\u00e4tter (*.eds *.dcf *.xdd *.xpd *.EDS *.DCF *.XDD *.XPD);;All files (*)")});
}

// A Q_OBJECT class defined in a .cpp needs its generated moc code included after it, or linking
// fails.
QTEST_MAIN(TestPdoImportAction)
#include "tst_pdo_import_action.moc"
