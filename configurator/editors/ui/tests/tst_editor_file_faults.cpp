/*
 * Works the general parameter editor and both PDO editors through their own buttons while the disk
 * is full or the file is damaged. Each full-disk case writes its file first, fills the disk, then
 * opens the window and presses OK; in any other order the file itself could not be prepared.
 * Messages land in the fixture's recorder, so the tests count the boxes and look for the path and
 * the system's error text in them. The read cases need no button, as showing the window is enough
 * to bring up the message.
 */
#include "common/testing/full_disk.h"
#include "editors/ui/pdo_grid.h"
#include "editors/ui/tests/editor_fixture.h"
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Presses a button found by its object name. A failed QVERIFY2 returns from this helper only, so
// the calling test is marked as failed but runs on.
void click(QWidget &w, const char *button) {
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY2(b, button);
    b->click();
}

} // namespace

// The editors over files that cannot be read or written: the box names the file, the window
// stays open with what the user typed, and the file on disk stays as it was.
class TestEditorFileFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void par_gen_ok_on_full_disk();
    void pdo_ok_on_full_disk_data();
    void pdo_ok_on_full_disk();
    void backup_copy_on_full_disk_stops_ok();
    void read_errors_name_the_file_data();
    void read_errors_name_the_file();
};

void TestEditorFileFaults::par_gen_ok_on_full_disk() {
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    EditorFixture f;
    // Only this file moves to the small disk; the other paths stay in the fixture's temporary
    // folder.
    f.state.File_ParGen = disk.filePath(QStringLiteral("ParGen.xml"));
    EditorFixture::write(f.state.File_ParGen, "<GeneralParameter><CAN_ID>12</CAN_ID></GeneralParameter>");
    const QByteArray before = EditorFixture::read(f.state.File_ParGen);
    QVERIFY(disk.fill());

    TFParGen w(f.state, f.services());
    w.show();
    auto *id = w.findChild<QLineEdit *>(QStringLiteral("E_ID_CANopen"));
    QVERIFY(id);
    id->setText(QStringLiteral("99"));
    click(w, "Btn_OK");
    QCOMPARE(f.messages.boxes.size(), 1);
    const QString text = f.messages.boxes.first().text;
    QVERIFY2(text.contains(f.state.File_ParGen) && text.contains(QStringLiteral("No space left on device")),
             qPrintable(text));
    QVERIFY(w.isVisible());
    QCOMPARE(id->text(), QStringLiteral("99"));
    // Compares bytes, so a file emptied or half written by the failed save would be noticed.
    QCOMPARE(EditorFixture::read(f.state.File_ParGen), before);

    // Once there is room the same OK saves what was typed.
    QVERIFY(QFile::remove(disk.filePath(QStringLiteral(".filler"))));
    click(w, "Btn_OK");
    QVERIFY(!w.isVisible());
    // The saved file has another element ahead of CAN_ID, hence position 1, though the file
    // prepared above held CAN_ID alone. value() gives an empty pair if the list is too short,
    // which fails the comparison instead of crashing.
    QCOMPARE(EditorFixture::elements(f.state.File_ParGen).value(1),
             qMakePair(QStringLiteral("CAN_ID"), QStringLiteral("99")));
}

void TestEditorFileFaults::pdo_ok_on_full_disk_data() {
    QTest::addColumn<bool>("receive");
    QTest::newRow("receive") << true;
    QTest::newRow("transmit") << false;
}

void TestEditorFileFaults::pdo_ok_on_full_disk() {
    QFETCH(bool, receive);
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    EditorFixture f;
    const QString path =
        disk.filePath(receive ? QStringLiteral("rpdodef.xml") : QStringLiteral("Transmit_Pdo.xml"));
    (receive ? f.state.File_RPDO : f.state.File_TPDO) = path;
    EditorFixture::write(path, receive ? "<rpdodef><row COB-ID=\"385\" Dimension=\"8\"/></rpdodef>"
                                       : "<Trasmit_PDO><row COB-ID=\"641\" Dimension=\"8\"/></Trasmit_PDO>");
    const QByteArray before = EditorFixture::read(path);
    QVERIFY(disk.fill());

    // Declared after the fixture, so the window is destroyed before the state it holds a reference
    // to.
    std::unique_ptr<PdoEditorWindow> w;
    if (receive)
        w = std::make_unique<TFPDOReceive>(f.state, f.services());
    else
        w = std::make_unique<TFPDOTransmit>(f.state, f.services());
    PdoGrid *grid = w->grid();
    w->show();
    // Row 2 is new, below the row loaded from the file, so there is an unsaved edit to lose. Its
    // Cob-ID must still read 0x190 after the failed save, not 400.
    grid->setCellText(1, 2, QStringLiteral("0x190"));
    grid->setCellText(2, 2, QStringLiteral("2"));
    click(*w, "Btn_OK");
    QCOMPARE(f.messages.boxes.size(), 1);
    const QString text = f.messages.boxes.first().text;
    // Asking for both the path and the disk error makes sure the box comes from the write and not
    // from the check of the table's contents.
    QVERIFY2(text.contains(path) && text.contains(QStringLiteral("No space left on device")),
             qPrintable(text));
    QVERIFY(w->isVisible());
    QCOMPARE(grid->cellText(1, 2), QStringLiteral("0x190"));
    QCOMPARE(EditorFixture::read(path), before);
}

// Here the table on disk could not be loaded, so a save would replace contents the user has never
// seen. The test expects OK to stop at the failed copy, with the damaged bytes still in place and
// no partial .bak file beside them.
void TestEditorFileFaults::backup_copy_on_full_disk_stops_ok() {
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    EditorFixture f;
    f.state.File_RPDO = disk.filePath(QStringLiteral("rpdodef.xml"));
    EditorFixture::write(f.state.File_RPDO, "<rpdodef><row COB-ID=\"385\""); // cut short
    QVERIFY(disk.fill());
    TFPDOReceive w(f.state, f.services());
    w.show();
    // The window reports the damaged file as soon as it is shown, so the box from OK is the second
    // one and is read with last().
    QCOMPARE(f.messages.boxes.size(), 1); // the unreadable table
    w.grid()->setCellText(1, 1, QStringLiteral("385"));
    w.grid()->setCellText(2, 1, QStringLiteral("8"));
    click(w, "Btn_OK");
    QCOMPARE(f.messages.boxes.size(), 2);
    const QString text = f.messages.boxes.last().text;
    QVERIFY2(text.contains(f.state.File_RPDO) && text.contains(QStringLiteral("No space left on device")),
             qPrintable(text));
    QVERIFY(w.isVisible());
    QCOMPARE(EditorFixture::read(f.state.File_RPDO), QByteArray("<rpdodef><row COB-ID=\"385\""));
    QVERIFY(!QFile::exists(f.state.File_RPDO + QStringLiteral(".bak")));
}

// Each row pairs one editor with one fault; the pairs are picked, not every combination.
void TestEditorFileFaults::read_errors_name_the_file_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("fault");
    QTest::newRow("ParGen.xml cut short") << "pargen"
                                          << "cut";
    QTest::newRow("ParGen.xml a dangling link") << "pargen"
                                                << "dangling";
    QTest::newRow("rpdodef.xml cut short") << "receive"
                                           << "cut";
    QTest::newRow("Transmit_Pdo.xml a folder") << "transmit"
                                               << "folder";
}

void TestEditorFileFaults::read_errors_name_the_file() {
    QFETCH(QString, editor);
    QFETCH(QString, fault);
    EditorFixture f;
    const QString path = editor == QLatin1String("pargen")    ? f.state.File_ParGen
                         : editor == QLatin1String("receive") ? f.state.File_RPDO
                                                              : f.state.File_TPDO;
    // The text ends inside an attribute value, so no XML parser can accept it.
    if (fault == QLatin1String("cut"))
        EditorFixture::write(path, "<root><row COB-ID=\"38");
    else if (fault == QLatin1String("dangling"))
#ifdef Q_OS_WIN
        QSKIP("QFile::link makes a shortcut file on Windows, not a link");
#else
        // The link exists but its target does not, so opening the path fails although the folder
        // has an entry of that name.
        QVERIFY(QFile::link(f.dir.filePath(QStringLiteral("gone.xml")), path));
#endif
    else
        QVERIFY(QDir().mkdir(path));

    std::unique_ptr<QDialog> w;
    if (editor == QLatin1String("pargen"))
        w = std::make_unique<TFParGen>(f.state, f.services());
    else if (editor == QLatin1String("receive"))
        w = std::make_unique<TFPDOReceive>(f.state, f.services());
    else
        w = std::make_unique<TFPDOTransmit>(f.state, f.services());
    w->show();
    // Unlike the disk cases this allows more than one box; only the first has to name the file.
    QVERIFY(!f.messages.boxes.isEmpty());
    const QString text = f.messages.boxes.first().text;
    // The message shows the path in the platform's form, with backslashes on Windows, so the
    // expected path is converted likewise.
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
}

// QTEST_MAIN supplies the application object, without which no widget can be created.
QTEST_MAIN(TestEditorFileFaults)
#include "tst_editor_file_faults.moc"
