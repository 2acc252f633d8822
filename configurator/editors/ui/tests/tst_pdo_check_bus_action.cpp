/*
 * Triggers the bus check of the receive and the transmit PDO editor and reads the message box it
 * ends in. RecordingInputService takes the place of the file dialog and the node ID question:
 * fileNames and answer have to be set before the action is triggered, and questions records what
 * was asked. One data sheet serves the first two tests; the node ID given decides which Cob-IDs it
 * uses, and so whether the typed rows fit it.
 */
#include "editors/ui/tests/editor_fixture.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "look/testing/recording_input_service.h"
#include "project/grid_cells.h"

#include <QAction>

namespace {

// A node sending 9 bits on $NODEID+0x180 and receiving 32 on 0x200+$NODEID.
const QByteArray kSheet = "[DeviceInfo]\nProductName=Drive\nBaudRate_1000=1\n"
                          "[1800sub1]\nDefaultValue=$NODEID+0x180\n[1A00sub0]\nDefaultValue=2\n"
                          "[1A00sub1]\nDefaultValue=0x60000008\n[1A00sub2]\nDefaultValue=0x60010001\n"
                          "[1400sub1]\nDefaultValue=0x200+$NODEID\n[1600sub0]\nDefaultValue=1\n"
                          "[1600sub1]\nDefaultValue=0x60000020\n";

// Found by object name, as the window keeps its pointer to the action private.
QAction *checkBusAction(QWidget &w) {
    return w.findChild<QAction *>(QStringLiteral("A_CheckBus"));
}

} // namespace

class TestPdoCheckBusAction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void the_rows_as_shown_are_judged_and_the_first_finding_selected() {
        EditorFixture f;
        RecordingInputService inputs;
        inputs.fileNames = {f.dir.filePath(QStringLiteral("drive.eds"))};
        EditorFixture::write(inputs.fileNames.first(), kSheet);
        // Node 5 sends on 0x180 + 5 = 0x185, and its 8 + 1 mapped bits take up 2 bytes. Row 2
        // below expects 4 bytes on that Cob-ID, and row 1 waits for 0x190, which nobody sends.
        inputs.answer = 5;
        // Written before the window is made, so that row 1 is loaded from the file.
        EditorFixture::write(f.state.File_RPDO, "<rpdodef><row COB-ID=\"0x190\" Dimension=\"1\" TimeOut=\"0\" "
                                                "Mnemonic=\"a\"/></rpdodef>");
        TFPDOReceive w(f.state, WindowServices{f.messages, f.links, &inputs});
        w.show();
        QAction *action = checkBusAction(w);
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Check bus\u2026"));
        QVERIFY(w.grid()->actions().contains(action));

        // Typed, not saved: the row 2 that the check judges.
        GridCells cells = w.grid()->cells();
        cells.setText(1, 2, QStringLiteral("0x185"));
        cells.setText(2, 2, QStringLiteral("4"));
        w.grid()->setCells(cells);
        action->trigger();
        QCOMPARE(inputs.questions.size(), 2); // the sheets, then the node's ID
        QCOMPARE(inputs.questions.last(), QStringLiteral("Node ID of drive.eds on the bus (1 to 127):"));
        QCOMPARE(f.messages.boxes.size(), 1);
        // One error among the findings is enough for the error icon, even with a warning listed
        // first.
        QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
        QCOMPARE(f.messages.boxes.first().text,
                 QStringLiteral("rpdodef.xml:1: warning: no node on the bus sends Cob-ID 0x190\n"
                                "rpdodef.xml:2: error: Cob-ID 0x185: drive.eds (node 5) TPDO1 sends 2 bytes; the "
                                "row's Dimension is 4"));
        // Findings are listed in row order here, so the warning on row 1 decides the selection,
        // not the error on row 2.
        QCOMPARE(w.grid()->currentGridRow(), 1);
        QVERIFY(!f.messages.boxes.first().text.contains(u"0x205")); // the other table is empty

        inputs.fileNames.clear(); // the user cancels the file dialog
        action->trigger();
        // Still the one box from the first run: cancelling adds no message.
        QCOMPARE(f.messages.boxes.size(), 1);
    }

    void a_consistent_bus_is_said_so() {
        EditorFixture f;
        RecordingInputService inputs;
        inputs.fileNames = {f.dir.filePath(QStringLiteral("drive.eds"))};
        EditorFixture::write(inputs.fileNames.first(), kSheet);
        // Node 7 receives on 0x200 + 7 = 0x207, and its 32 mapped bits are 4 bytes, just what the
        // row below sends. It also sends on 0x187, which brings no finding while the receive table
        // is empty.
        inputs.answer = 7;
        TFPDOTransmit w(f.state, WindowServices{f.messages, f.links, &inputs});
        w.show();
        GridCells cells = w.grid()->cells();
        cells.setText(1, 1, QStringLiteral("0x207"));
        cells.setText(2, 1, QStringLiteral("4"));
        w.grid()->setCells(cells);
        checkBusAction(w)->trigger();
        QCOMPARE(f.messages.boxes.size(), 1);
        QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Information);
        QCOMPARE(f.messages.boxes.first().text, QStringLiteral("The bus is consistent: no finding."));
    }

    void a_sheet_that_cannot_be_read_is_said() {
        EditorFixture f;
        RecordingInputService inputs;
        inputs.fileNames = {f.dir.filePath(QStringLiteral("text.eds"))};
        EditorFixture::write(inputs.fileNames.first(), "hello\n");
        TFPDOReceive w(f.state, WindowServices{f.messages, f.links, &inputs});
        w.show();
        checkBusAction(w)->trigger();
        // The sheet is read before the node ID is asked for, so this test sets no answer.
        QCOMPARE(inputs.questions.size(), 1); // no node ID asked
        QCOMPARE(f.messages.boxes.size(), 1);
        QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Error);
        // Only the file name and line at the start are compared; the wording of the reason is left
        // open.
        QVERIFY2(f.messages.boxes.first().text.startsWith(u"text.eds:1: "), qPrintable(f.messages.boxes.first().text));
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the declaration.
QTEST_MAIN(TestPdoCheckBusAction)
#include "tst_pdo_check_bus_action.moc"
