/*
 * Drives the serial update window with real clicks and compares what it shows, which boxes it
 * raises and what it hands to the start function. The window reads its texts and folders from the
 * fixture's state and its ports from the fixture's list, so a test prepares both before the step
 * that reads them. Starting is replaced by the recorder, except in two tests that build no window
 * and pass a real launcher to startProgramWithBox.
 */
#include "lang/lang_ids.h"
#include "update/boot_command_line.h"
#include "update/program_launcher.h"
#include "update/ui/tests/boot_window_fixture.h"
#include "update/ui/tf_boot_ser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// QObject has to stay the first base, since moc requires it; the fixture is a second, protected
// one.
class TestBootSerWindow : public QObject, protected BootWindowFixture {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test and each data row. It does not empty m_messages, so a
    // test that counts boxes brings a recorder of its own.
    void init() { resetFixture(); }

    void serial_page1_data();
    void serial_page1();
    void serial_page2();
    void serial_no_port();
    void serial_command_line_and_ticks_kept();
    void serial_port_list_refreshes();
    void serial_language_change();
    void missing_program_shows_own_box();
    void quote_the_windows_line_cannot_carry_shows_box();
    void firmware_from_the_users_master_first_data();
    void firmware_from_the_users_master_first();
};

// The expected places of the page 1 controls, in window coordinates. Each row builds a window of
// its own and fails under its own name.
void TestBootSerWindow::serial_page1_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("L_Steps1") << "L_Steps1" << QPoint(16, 75);
    QTest::newRow("L_Steps2") << "L_Steps2" << QPoint(36, 93);
    QTest::newRow("L_Steps3") << "L_Steps3" << QPoint(36, 112);
    QTest::newRow("L_Steps4") << "L_Steps4" << QPoint(36, 131);
    QTest::newRow("L_Steps5") << "L_Steps5" << QPoint(36, 176);
    QTest::newRow("CB_Com") << "CB_Com" << QPoint(54, 151);
    QTest::newRow("Btn_COM_List") << "Btn_COM_List" << QPoint(209, 148);
}

// The looked-up control is checked with QVERIFY, so a missing one fails only its row, while
// child() ends the whole run through qFatal.
void TestBootSerWindow::serial_page1() {
    QFETCH(QString, name);
    QFETCH(QPoint, pos);
    TFBootSer w(m_state, services(), m_ports, recorder());
    w.show();
    QCOMPARE(w.size(), QSize(350, 233));
    QCOMPARE(w.windowTitle(), QString("Update Device by Serial"));
    QWidget *c = w.findChild<QWidget *>(name);
    QVERIFY(c);
    QCOMPARE(c->pos(), pos);
    QVERIFY(c->isVisible());
    QVERIFY(child<QPushButton>(w, "Btn_Next")->isVisible());
    QVERIFY(child<QPushButton>(w, "Btn_Cancel")->isVisible());
    // This means something only after show(): in a window that was never shown, isVisible() is
    // false for every child.
    for (const char *hidden :
         {"L_Options", "CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf", "Btn_Update"})
        QVERIFY2(!child<QWidget>(w, hidden)->isVisible(), hidden);
}

// Next gets past the port check without a choice here, because showing the window already selected
// the first port, ttyS0.
void TestBootSerWindow::serial_page2() {
    TFBootSer w(m_state, services(), m_ports, recorder());
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    // The heading takes the place that L_Steps1 had on page 1, so the two pages must never show
    // together.
    const QList<QPair<const char *, QPoint>> shown{{"L_Options", {16, 75}},
                                                   {"CB_Firmware", {36, 96}},
                                                   {"CB_Read_Firm", {56, 119}},
                                                   {"CB_Conf", {36, 142}},
                                                   {"CB_Read_Conf", {56, 165}}};
    for (const auto &s : shown) {
        QWidget *c = child<QWidget>(w, s.first);
        QVERIFY2(c->isVisible(), s.first);
        QCOMPARE(c->pos(), s.second);
    }
    QCOMPARE(child<QCheckBox>(w, "CB_Read_Conf")->text(), QString("Read Configuration After Write"));
    QVERIFY(child<QPushButton>(w, "Btn_Update")->isVisible());
    // Only x is pinned: the window moves the button to the left edge and keeps the height the
    // button bar gave it.
    QCOMPARE(child<QPushButton>(w, "Btn_Update")->x(), 16);
    for (const char *hidden : {"L_Steps1", "L_Steps5", "CB_Com", "Btn_COM_List", "Btn_Cancel", "Btn_Next"})
        QVERIFY2(!child<QWidget>(w, hidden)->isVisible(), hidden);
}

void TestBootSerWindow::serial_no_port() {
    RecordingMessageService boxes;
    // Emptied before the window is shown, since showing is what fills the combo box.
    m_ports.ports.clear();
    TFBootSer w(m_state, {boxes, m_links}, m_ports, recorder());
    w.show();
    QCOMPARE(child<QComboBox>(w, "CB_Com")->count(), 0);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    // Comparing the whole list also proves that there was exactly one box.
    QCOMPARE(boxes.texts(), QStringList{"Error! Select the COM port to use for the Update"});
    QCOMPARE(boxes.boxes.first().icon, MessageService::Icon::Error);
    QVERIFY(child<QWidget>(w, "CB_Com")->isVisible());
    QVERIFY(!child<QWidget>(w, "Btn_Update")->isVisible());
}

// Uses one window object for two showings, to separate what a new showing resets (page, port list,
// selected port) from what it keeps (tick marks).
void TestBootSerWindow::serial_command_line_and_ticks_kept() {
    TFBootSer w(m_state, services(), m_ports, recorder());
    w.show();
    QCOMPARE(child<QComboBox>(w, "CB_Com")->currentText(), QString("ttyS0"));
    // The second port is chosen so that the fall back to ttyS0 at the next showing can be seen.
    child<QComboBox>(w, "CB_Com")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    child<QCheckBox>(w, "CB_Firmware")->setChecked(false);
    w.hide();

    // The next showing starts again at page 1 with a fresh list; the tick marks stay.
    w.show();
    QVERIFY(child<QWidget>(w, "Btn_Next")->isVisible());
    QCOMPARE(child<QComboBox>(w, "CB_Com")->currentText(), QString("ttyS0"));
    // Has to be chosen again, because the refresh on showing dropped the earlier choice.
    child<QComboBox>(w, "CB_Com")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>(w, "CB_Firmware")->isChecked());
    QTest::mouseClick(child<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].program, programFile(installed("/Ser_48260_Update")));
    // The combo box shows "ttyUSB0", but the path stored with it is sent. The unticked firmware
    // leaves "NO" in its own place, so the three other switches do not shift, and "FR" stays
    // although nothing is written. The last argument is a folder and keeps its closing slash.
    QCOMPARE(m_calls[0].arguments,
             (QStringList{"/dev/ttyUSB0", "NO", "FR", "PW", "PR", native(installed("/MASTER/sim48260.sim")),
                          native(installed("/PROJECTS/Plant A/bin") + "/")}));
    QCOMPARE(m_calls[0].tipo, 0);
    // It stays on page 2.
    QVERIFY(child<QWidget>(w, "Btn_Update")->isVisible());
}

void TestBootSerWindow::serial_port_list_refreshes() {
    TFBootSer w(m_state, services(), m_ports, recorder());
    w.show();
    // The window asks the lister anew on each refresh, so changing the list after showing is
    // enough. A count of 1 also proves that the two old entries were cleared; otherwise there
    // would be 3.
    m_ports.ports = {{"ttyACM3", "/dev/ttyACM3"}};
    QTest::mouseClick(child<QPushButton>(w, "Btn_COM_List"), Qt::LeftButton);
    auto *combo = child<QComboBox>(w, "CB_Com");
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentText(), QString("ttyACM3"));
}

// The texts are changed after the window was built, so they can appear only through Set_Lang().
// L_SW_Code is not among the labels it writes and must keep its text.
void TestBootSerWindow::serial_language_change() {
    TFBootSer w(m_state, services(), m_ports, recorder());
    m_state.SL_Lang[L::serNext] = "Weiter";
    m_state.SL_Lang[L::serDesc] = "Geraet seriell aktualisieren";
    w.Set_Lang();
    QCOMPARE(child<QPushButton>(w, "Btn_Next")->text(), QString("Weiter"));
    QCOMPARE(child<QLabel>(w, "L_SW_Desc")->text(), QString("Geraet seriell aktualisieren"));
    QCOMPARE(child<QLabel>(w, "L_SW_Code")->text(), QString("SW48260"));
}

void TestBootSerWindow::missing_program_shows_own_box() {
    RecordingMessageService boxes;
    QTemporaryDir dir;
    ProgramLauncher launcher;
    // Nothing is ever put in the fresh temporary folder, so this path cannot exist.
    const QString missing = dir.filePath("Ser_48260_Update");
    startProgramWithBox(launcher, boxes, nullptr, m_state.ownTexts.value(T::updateProgramNotStarted), missing,
                        {"x", "FW"}, 0);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, MessageService::Icon::Error);
    QVERIFY2(boxes.boxes[0].text.contains(native(missing)), qPrintable(boxes.boxes[0].text));
}

// A folder name with a double quote cannot reach the updater through a Windows command line: the
// user learns which path and why, and the updater is not started with a mangled path.
void TestBootSerWindow::quote_the_windows_line_cannot_carry_shows_box() {
    RecordingMessageService boxes;
    QTemporaryDir dir;
    ProgramLauncher launcher;
    // Set by hand, so that the Windows rule is tried on other systems too.
    launcher.settings().windowsRule = true;
    const QString record = dir.filePath("args.txt");
    launcher.settings().Environment.insert("PROBE_ARGS", record);
    const QString probe = QCoreApplication::applicationDirPath() + "/launch_probe";
    // The quotes stand in the project folder, which ends up in the last argument; that is why the
    // box is searched for arguments.last().
    const QStringList arguments =
        boot_command_line::Serial("COM3", {}, "C:/Cfg/MASTER", "C:/Cfg/PROJECTS/my \"best\" plant");
    startProgramWithBox(launcher, boxes, nullptr, m_state.ownTexts.value(T::updateProgramNotStarted), probe,
                        arguments, 0);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, MessageService::Icon::Error);
    const QString text = boxes.boxes[0].text;
    QVERIFY2(text.contains("could not be started"), qPrintable(text));
    // A program that is merely missing gives the same opening text, so only the reason shows that
    // the quote was the cause.
    QVERIFY2(text.contains(arguments.last() + " holds a double quote"), qPrintable(text));
    QVERIFY(!QFile::exists(record));
}

void TestBootSerWindow::firmware_from_the_users_master_first_data() {
    QTest::addColumn<bool>("inUsers");
    QTest::addColumn<bool>("inSystems");
    QTest::addColumn<bool>("firmwareTicked");
    QTest::addColumn<QString>("sent"); // "user", "system" or empty: nothing started
    QTest::newRow("the user's own first") << true << true << true << "user";
    QTest::newRow("the system's when the user has none") << false << true << true << "system";
    QTest::newRow("none: refused, naming where it looked") << false << false << true << "";
    // Without the firmware tick a missing image does not stop the start, and the command line
    // still names the image's place in the system's folder.
    QTest::newRow("none, but no firmware asked") << false << false << false << "system";
}

void TestBootSerWindow::firmware_from_the_users_master_first() {
    QFETCH(bool, inUsers);
    QFETCH(bool, inSystems);
    QFETCH(bool, firmwareTicked);
    QFETCH(QString, sent);
    QTemporaryDir dir;
    m_state.userMasterDir = dir.filePath("user/MASTER");
    m_state.Master_Dir = dir.filePath("system/MASTER");
    // Both folders are made in every row and only the image is left out, so the rows differ by the
    // file alone.
    for (const auto &[wanted, folder] : {std::pair{inUsers, m_state.userMasterDir}, std::pair{inSystems, m_state.Master_Dir}}) {
        QVERIFY(QDir().mkpath(folder));
        QFile f(QDir(folder).filePath("sim48260.sim"));
        // The 5 is the length of "image". The file is closed at the end of each pass, so it is
        // complete on disk before the window looks for it.
        if (wanted)
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("image") == 5);
    }
    RecordingMessageService messages;
    TFBootSer w(m_state, {messages, m_links}, m_ports, recorder());
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    child<QCheckBox>(w, "CB_Firmware")->setChecked(firmwareTicked);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
    if (sent.isEmpty()) {
        QCOMPARE(m_calls.size(), 0);
        // Next looks for the image too, so a single box proves that its look stayed silent and
        // only Update complained.
        QCOMPARE(messages.boxes.size(), 1);
        const QString text = messages.boxes.first().text;
        QVERIFY2(text.contains("sim48260.sim") && text.contains(QDir::toNativeSeparators(m_state.userMasterDir)) &&
                     text.contains(QDir::toNativeSeparators(m_state.Master_Dir)),
                 qPrintable(text));
        // Nothing was started, so there is no m_calls[0] for the checks below.
        return;
    }
    QCOMPARE(m_calls.size(), 1);
    const QString expected =
        QDir::toNativeSeparators(QDir(sent == "user" ? m_state.userMasterDir : m_state.Master_Dir).filePath("sim48260.sim"));
    // Index 5 is the image: the port is at 0 and the four switches are at 1 to 4. value() gives an
    // empty string if the list is too short.
    QCOMPARE(m_calls[0].arguments.value(5), expected);
    QVERIFY2(child<QPushButton>(w, "Btn_Update")->toolTip().contains(expected),
             qPrintable(child<QPushButton>(w, "Btn_Update")->toolTip()));
}

QTEST_MAIN(TestBootSerWindow)
#include "tst_boot_ser_window.moc"
