/*
 * Drives the serial and the Ethernet update window as a user would, by clicks and keys, and checks
 * what they show and which program they would start. State, ports, pings and message boxes are
 * supplied by the test, and recorder() takes the place of the real start by noting the call in
 * m_calls. Both windows have two pages: the first picks the port or checks the address, Btn_Next
 * leads to the options, and Btn_Update builds the arguments and starts. The tests of refused
 * starts use a real ProgramLauncher with startProgramWithBox instead.
 */
#include "core/app_state.h"
#include "lang/default_lang.h"
#include "lang/lang_ids.h"
#include "common/testing/recording_message_service.h"
#include "look/testing/recording_url_opener.h"
#include "update/boot_command_line.h"
#include "update/program_launcher.h"
#include "update/testing/fake_pinger.h"
#include "update/ui/tf_boot_ser.h"
#include "update/ui/tf_boot_tcp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

class ListPorts : public PortLister {
public:
    // Open to the tests, which change the list while a window is up and then have it read again.
    QList<Port> ports;
    QList<Port> EnumPorts() override { return ports; }
};

// One start asked for by a window, kept for comparing; no process is behind it.
struct Call {
    QString program;
    QStringList arguments;
    int tipo;
};

// Answers after a pause, so the window has time to paint meanwhile.
class SlowPinger : public Pinger {
public:
    bool echo(const QString &, int, Reply &reply, QString &) override {
        // Blocks the thread that calls it. If that were the window's own thread, no timer could
        // fire during these 150 ms.
        QThread::msleep(150);
        reply = Reply::Data;
        return true;
    }
};

using Step = FakePinger::Step;
using Reply = Pinger::Reply;

} // namespace

class TestBootWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void serial_page1_data();
    void serial_page1();
    void serial_page2();
    void serial_no_port();
    void serial_command_line_and_ticks_kept();
    void serial_port_list_refreshes();
    void serial_language_change();

    void tcp_pages();
    void tcp_last_ip_fills_data();
    void tcp_last_ip_fills();
    void tcp_dot_moves_to_next_octet();
    void tcp_typing_over_remembered_address_data();
    void tcp_typing_over_remembered_address();
    void tcp_check_data();
    void tcp_check();
    void tcp_next_stores_address_as_typed();
    void tcp_check_refuses_leading_zero();
    void tcp_check_keeps_window_painting();
    void tcp_update_with_nothing_ticked();

    void missing_program_shows_own_box();
    void quote_the_windows_line_cannot_carry_shows_box();
    void firmware_from_the_users_master_first_data();
    void firmware_from_the_users_master_first();

private:
    AppState m_state;
    ListPorts m_ports;
    // The starts asked for since init(); tests check its size before they index into it.
    QList<Call> m_calls;
    // For the windows whose tests read no box.
    RecordingMessageService m_messages;
    RecordingUrlOpener m_links;
    // Tests that read boxes pass their own RecordingMessageService instead, because m_messages is
    // not emptied between tests and may hold older boxes.
    WindowServices services() { return {m_messages, m_links}; }
    // The returned function writes into this object, so it can be handed to any window that lives
    // within a test.
    StartProgramFn recorder() {
        return [this](const QString &p, const QStringList &a, int t) { m_calls.append({p, a, t}); };
    }
    // Finds a control by object name at any depth. A missing name or a wrong type ends the whole
    // run through qFatal, so callers use the pointer without a check. Asking for QWidget accepts a
    // control of whatever kind.
    template <class T> static T *child(QWidget &w, const char *name) {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
};

// Runs before each test and each data row, so whatever a test wrote into state, ports or calls
// does not reach the next.
void TestBootWindows::init() {
    m_state = AppState{};
    // Has to follow the reset, which would wipe the texts again; the titles and labels compared
    // below depend on them.
    fillDefaultTexts(m_state);
    m_state.Exe_Dir = "/opt/sw/bin";
    m_state.Master_Dir = "/opt/sw/bin/MASTER";
    // The blank in "Plant A" lets the argument compares show that a path with a blank stays one
    // argument.
    m_state.Project_Dir = "/opt/sw/bin/PROJECTS/Plant A";
    // Name and path differ, so the tests can tell what the box shows from what is sent.
    m_ports.ports = {{"ttyS0", "/dev/ttyS0"}, {"ttyUSB0", "/dev/ttyUSB0"}};
    m_calls.clear();
}

void TestBootWindows::serial_page1_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("pos");
    // Positions count from the parent widget, so they stay the same wherever the window is put on
    // the screen.
    QTest::newRow("L_Steps1") << "L_Steps1" << QPoint(16, 75);
    QTest::newRow("L_Steps2") << "L_Steps2" << QPoint(36, 93);
    QTest::newRow("L_Steps3") << "L_Steps3" << QPoint(36, 112);
    QTest::newRow("L_Steps4") << "L_Steps4" << QPoint(36, 131);
    QTest::newRow("L_Steps5") << "L_Steps5" << QPoint(36, 176);
    QTest::newRow("CB_Com") << "CB_Com" << QPoint(54, 151);
    QTest::newRow("Btn_COM_List") << "Btn_COM_List" << QPoint(209, 148);
}

void TestBootWindows::serial_page1() {
    QFETCH(QString, name);
    QFETCH(QPoint, pos);
    TFBootSer w(m_state, services(), m_ports, recorder());
    // isVisible() is false for every control of a window that is not shown, so without this the
    // checks for hidden controls would prove nothing.
    w.show();
    QCOMPARE(w.size(), QSize(350, 233));
    QCOMPARE(w.windowTitle(), QString("Update Device by Serial"));
    QWidget *c = w.findChild<QWidget *>(name);
    QVERIFY(c);
    QCOMPARE(c->pos(), pos);
    QVERIFY(c->isVisible());
    QVERIFY(child<QPushButton>(w, "Btn_Next")->isVisible());
    QVERIFY(child<QPushButton>(w, "Btn_Cancel")->isVisible());
    for (const char *hidden :
         {"L_Options", "CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf", "Btn_Update"})
        QVERIFY2(!child<QWidget>(w, hidden)->isVisible(), hidden);
}

void TestBootWindows::serial_page2() {
    TFBootSer w(m_state, services(), m_ports, recorder());
    w.show();
    // ttyS0 is already chosen when the window opens, so Next goes straight to the options.
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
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
    // Btn_Update stands at the left edge of the page, at the same x as the L_Options label.
    QCOMPARE(child<QPushButton>(w, "Btn_Update")->x(), 16);
    for (const char *hidden : {"L_Steps1", "L_Steps5", "CB_Com", "Btn_COM_List", "Btn_Cancel", "Btn_Next"})
        QVERIFY2(!child<QWidget>(w, hidden)->isVisible(), hidden);
}

void TestBootWindows::serial_no_port() {
    // An own recorder, so that the compare below sees the boxes of this window and no others.
    RecordingMessageService boxes;
    // Emptied before the window is built and shown, so that it finds no port from the start.
    m_ports.ports.clear();
    TFBootSer w(m_state, {boxes, m_links}, m_ports, recorder());
    w.show();
    QCOMPARE(child<QComboBox>(w, "CB_Com")->count(), 0);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    // Comparing the whole list also shows that one click brings one box.
    QCOMPARE(boxes.texts(), QStringList{"Error! Select the COM port to use for the Update"});
    QCOMPARE(boxes.boxes.first().icon, MessageService::Icon::Error);
    // The window stays on page 1, where a port can still be chosen.
    QVERIFY(child<QWidget>(w, "CB_Com")->isVisible());
    QVERIFY(!child<QWidget>(w, "Btn_Update")->isVisible());
}

void TestBootWindows::serial_command_line_and_ticks_kept() {
    TFBootSer w(m_state, services(), m_ports, recorder());
    w.show();
    QCOMPARE(child<QComboBox>(w, "CB_Com")->currentText(), QString("ttyS0"));
    // Index 1 is ttyUSB0. Choosing something other than the first entry shows that the choice, not
    // the default, reaches the arguments.
    child<QComboBox>(w, "CB_Com")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    // Without this tick the start needs no firmware file. With it and no image in the folders
    // nothing would be started, as firmware_from_the_users_master_first shows.
    child<QCheckBox>(w, "CB_Firmware")->setChecked(false);
    w.hide();

    // The next showing starts again at page 1 with a fresh list; the tick marks stay.
    w.show();
    QVERIFY(child<QWidget>(w, "Btn_Next")->isVisible());
    // The list was read again, so the earlier choice of ttyUSB0 is gone and the first port is
    // chosen once more.
    QCOMPARE(child<QComboBox>(w, "CB_Com")->currentText(), QString("ttyS0"));
    child<QComboBox>(w, "CB_Com")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    // Checked on page 2 after the second showing: the options are not set back together with the
    // page.
    QVERIFY(!child<QCheckBox>(w, "CB_Firmware")->isChecked());
    QTest::mouseClick(child<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].program, QString("/opt/sw/bin/Ser_48260_Update"));
    // The box shows "ttyUSB0", but the path "/dev/ttyUSB0" is sent. Unticking the firmware write
    // gives NO in the second place, while FR for reading it stays.
    QCOMPARE(m_calls[0].arguments,
             (QStringList{"/dev/ttyUSB0", "NO", "FR", "PW", "PR", "/opt/sw/bin/MASTER/sim48260.sim",
                          "/opt/sw/bin/PROJECTS/Plant A/bin/"}));
    QCOMPARE(m_calls[0].tipo, 0);
    // It stays on page 2.
    QVERIFY(child<QWidget>(w, "Btn_Update")->isVisible());
}

void TestBootWindows::serial_port_list_refreshes() {
    TFBootSer w(m_state, services(), m_ports, recorder());
    w.show();
    // Changed after the window was shown, so the new port can appear only if the button asks the
    // lister again.
    m_ports.ports = {{"ttyACM3", "/dev/ttyACM3"}};
    QTest::mouseClick(child<QPushButton>(w, "Btn_COM_List"), Qt::LeftButton);
    auto *combo = child<QComboBox>(w, "CB_Com");
    // A count of 1 shows that the old entries were replaced, not added to.
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentText(), QString("ttyACM3"));
}

void TestBootWindows::serial_language_change() {
    TFBootSer w(m_state, services(), m_ports, recorder());
    // The texts change after the window was built, so they reach the controls only through
    // Set_Lang().
    m_state.SL_Lang[L::serNext] = "Weiter";
    m_state.SL_Lang[L::serDesc] = "Geraet seriell aktualisieren";
    w.Set_Lang();
    QCOMPARE(child<QPushButton>(w, "Btn_Next")->text(), QString("Weiter"));
    QCOMPARE(child<QLabel>(w, "L_SW_Desc")->text(), QString("Geraet seriell aktualisieren"));
    // The code label keeps its text when the language changes.
    QCOMPARE(child<QLabel>(w, "L_SW_Code")->text(), QString("SW48260"));
}

void TestBootWindows::tcp_pages() {
    // The single step repeats, so the check finds the device.
    FakePinger pinger({{true, Reply::Data}});
    TFBootTCP w(m_state, services(), pinger, recorder());
    // Set before the click that uses it. The numbers have the meaning they have for
    // runDeviceCheck: 5 for a slot, 100 for the whole check.
    w.checkSettings() = {5, 2, 100};
    w.show();
    QCOMPARE(w.size(), QSize(350, 233));
    QCOMPARE(w.windowTitle(), QString("Update Firmware from Ethernet (UDP)"));
    // The two blanks before ZU48260 belong to the text and are compared too.
    QCOMPARE(child<QLabel>(w, "L_IP_Address")->text(), QString("Insert the IP Address of  ZU48260"));
    const QList<QPair<const char *, QPoint>> page1{
        {"L_IP_Address", {16, 75}}, {"E_IP1", {35, 97}},     {"E_IP2", {91, 97}},    {"E_IP3", {147, 97}},
        {"E_IP4", {203, 97}},       {"Label2", {83, 105}},   {"Label3", {139, 105}}, {"Label4", {195, 105}},
        {"L_Ping", {16, 136}},      {"Btn_Ping", {35, 155}}, {"LPing", {151, 163}}};
    for (const auto &s : page1) {
        QVERIFY2(child<QWidget>(w, s.first)->isVisible(), s.first);
        QCOMPARE(child<QWidget>(w, s.first)->pos(), s.second);
    }
    QVERIFY(!child<QWidget>(w, "Btn_Update")->isVisible());
    // The check has to come before Next: without a device found, Next shows a box and stays on
    // this page, as tcp_check shows.
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    const QList<QPair<const char *, QPoint>> page2{{"L_Options", {16, 75}},
                                                   {"CB_Firmware", {36, 96}},
                                                   {"CB_Read_Firm", {56, 119}},
                                                   {"CB_Conf", {36, 142}},
                                                   {"CB_Read_Conf", {56, 165}}};
    for (const auto &s : page2) {
        QVERIFY2(child<QWidget>(w, s.first)->isVisible(), s.first);
        QCOMPARE(child<QWidget>(w, s.first)->pos(), s.second);
        // L_Options is a label, so the cast gives null and the tick is checked on the four boxes
        // only. They start ticked.
        if (auto *box = qobject_cast<QCheckBox *>(child<QWidget>(w, s.first)))
            QVERIFY(box->isChecked());
    }
    QCOMPARE(child<QWidget>(w, "Btn_Update")->x(), 16);
    for (const char *hidden : {"E_IP1", "Btn_Ping", "LPing", "Btn_Cancel", "Btn_Next"})
        QVERIFY2(!child<QWidget>(w, hidden)->isVisible(), hidden);

    // Shown again: the address page, and the device must be checked again.
    w.hide();
    w.show();
    QVERIFY(child<QWidget>(w, "E_IP1")->isVisible());
    // The earlier success does not survive hiding and showing, so Next cannot be passed on the
    // strength of an old check.
    QVERIFY(!w.Esegui_Ping());
    QVERIFY(child<QLabel>(w, "LPing")->text().isEmpty());
}

void TestBootWindows::tcp_last_ip_fills_data() {
    QTest::addColumn<QString>("lastIp");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("plain") << "192.168.0.10" << QStringList{"192", "168", "0", "10"};
    // An address that is not whole is dropped as a whole: "192.168.0" does not fill the first
    // three edits but sets all four to 0.
    QTest::newRow("two dots") << "192.168.0" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("octet 300") << "192.168.0.300" << QStringList{"0", "0", "0", "0"};
    // "010" is not taken as 10; the address is dropped like the other bad ones.
    QTest::newRow("leading zero") << "010.0.0.1" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("letters") << "abc" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("empty") << "" << QStringList{"0", "0", "0", "0"};
}

void TestBootWindows::tcp_last_ip_fills() {
    QFETCH(QString, lastIp);
    QFETCH(QStringList, edits);
    // Set before the window is built and shown, because the edits are filled from it then.
    m_state.Last_IP = lastIp;
    FakePinger pinger;
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    QStringList got;
    for (const char *e : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
        got << child<QLineEdit>(w, e)->text();
    QCOMPARE(got, edits);
}

void TestBootWindows::tcp_dot_moves_to_next_octet() {
    FakePinger pinger;
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    // hasFocus() is true only in the active window, so the test has to wait for that before it
    // types.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *e1 = child<QLineEdit>(w, "E_IP1");
    auto *e2 = child<QLineEdit>(w, "E_IP2");
    auto *e4 = child<QLineEdit>(w, "E_IP4");
    e1->setFocus();
    e1->clear();
    QTest::keyClicks(e1, "12.");
    // The dot was taken as a command to move on and did not enter the text.
    QCOMPARE(e1->text(), QString("12"));
    QVERIFY(e2->hasFocus());
    e4->setFocus();
    e4->clear();
    QTest::keyClicks(e4, "4.");
    // The last edit has no next octet to go to, so there the dot stays in the text like another
    // key.
    QCOMPARE(e4->text(), QString("4."));
}

void TestBootWindows::tcp_typing_over_remembered_address_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("whole address") << "127.77.0.1" << QStringList{"127", "77", "0", "1"};
    QTest::newRow("short octets") << "1.2.3.4" << QStringList{"1", "2", "3", "4"};
    QTest::newRow("two dots skip an octet") << "9..8" << QStringList{"9", "168", "8", "205"};
}

// The window opens on a remembered address and the user types a new one at once: each "."
// lands on the next octet with its text selected, so the typing replaces it.
void TestBootWindows::tcp_typing_over_remembered_address() {
    QFETCH(QString, typed);
    QFETCH(QStringList, edits);
    m_state.Last_IP = "10.168.20.205";
    FakePinger pinger;
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The first octet has the focus as soon as the window opens, without a click.
    QVERIFY(child<QLineEdit>(w, "E_IP1")->hasFocus());
    QTest::keyClicks(nullptr, typed); // each key goes to the edit that has the focus then
    QStringList got;
    for (const char *e : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
        got << child<QLineEdit>(w, e)->text();
    QCOMPARE(got, edits);
}

// The found column decides three things in the test: the colour of the label, whether Next leads
// on, and whether a box appears.
void TestBootWindows::tcp_check_data() {
    QTest::addColumn<QList<Step>>("script");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("found");
    QTest::newRow("found") << QList<Step>{{true, Reply::Data}} << "Device Found!" << true;
    QTest::newRow("not found") << QList<Step>{{true, Reply::Empty}} << "Device Not Found!" << false;
    // One answer and then silence counts as not found, the same rule as in the device check's own
    // test.
    QTest::newRow("latest reply decides")
        << QList<Step>{{true, Reply::Data}, {true, Reply::Empty}} << "Device Not Found!" << false;
    QTest::newRow("cannot send") << QList<Step>{{false, Reply::Empty}} << "Error!!! Check the Ip Address"
                                 << false;
}

void TestBootWindows::tcp_check() {
    QFETCH(QList<Step>, script);
    QFETCH(QString, shown);
    QFETCH(bool, found);
    RecordingMessageService boxes;
    m_state.Last_IP = "127.0.0.1";
    FakePinger pinger(script);
    TFBootTCP w(m_state, {boxes, m_links}, pinger, recorder());
    // Rows that do not find the device use up the whole time, so it is held to 60 here.
    w.checkSettings() = {5, 2, 60};
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(w, "LPing")->text(), shown);
    // Compares two truth values: the text must be red when the device was not found and must not
    // be red when it was.
    QCOMPARE(child<QLabel>(w, "LPing")->palette().color(QPalette::WindowText) == QColor(Qt::red), !found);
    QCOMPARE(w.Esegui_Ping(), found);
    // The four edits are joined with dots again into the address they were filled from.
    QCOMPARE(pinger.asked().first(), QString("127.0.0.1"));
    // Next is clicked in every row. With a device found it opens the options, otherwise it stays
    // and shows one box.
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    QCOMPARE(child<QWidget>(w, "Btn_Update")->isVisible(), found);
    QCOMPARE(boxes.texts(), found ? QStringList{} : QStringList{"Device not found in network"});
}

void TestBootWindows::tcp_next_stores_address_as_typed() {
    m_state.Last_IP = "127.0.0.1";
    FakePinger pinger({{true, Reply::Data}});
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    // Makes the address in the window differ from the remembered one, so the compares can tell the
    // two apart.
    child<QLineEdit>(w, "E_IP4")->setText("10");
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    QCOMPARE(pinger.asked().first(), QString("127.0.0.10"));
    QCOMPARE(m_state.Last_IP, QString("127.0.0.1"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    QCOMPARE(m_state.Last_IP, QString("127.0.0.10"));
}

// The updater would refuse "010" (another tool reads it as eight): it is never pinged either.
void TestBootWindows::tcp_check_refuses_leading_zero() {
    m_state.Last_IP = "127.0.0.1";
    FakePinger pinger({{true, Reply::Data}});
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    // setText puts the text in without key presses, so the window's handling of typed keys plays
    // no part.
    child<QLineEdit>(w, "E_IP4")->setText("010");
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    // The script would answer Data, so the empty record shows that the address was refused before
    // an echo was sent.
    QCOMPARE(pinger.asked(), QStringList());
    QCOMPARE(child<QLabel>(w, "LPing")->text(), QString("Error!!! Check the Ip Address"));
    // A refused address counts as not found, so Next stays closed for it.
    QVERIFY(!w.Esegui_Ping());
}

void TestBootWindows::tcp_check_keeps_window_painting() {
    SlowPinger pinger;
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    // A tick every 20 ms against echoes of 150 ms gives several chances to fire while the check is
    // under way.
    ticker.start(20);
    // The click returns when the check is over, because the button's handler runs inside it.
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    // Read at once, before another turn of the event loop could add ticks that do not belong to
    // the check.
    const int during = ticks;
    QVERIFY(during > 0);
    // Shows that the check really ran to its end and that the ticks were not counted during an
    // early return.
    QVERIFY(w.Esegui_Ping());
}

void TestBootWindows::tcp_update_with_nothing_ticked() {
    m_state.Last_IP = "127.0.0.1";
    FakePinger pinger({{true, Reply::Data}});
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    // The boxes start ticked, so all four are cleared by hand, and only after Next has brought up
    // their page.
    for (const char *box : {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf"})
        child<QCheckBox>(w, box)->setChecked(false);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].program, QString("/opt/sw/bin/TCP_48260_Update"));
    // The program is started even so, with NO in all four places. The Ethernet updater gets
    // sim48260K.sim and the file bank2.bin, where the serial one gets sim48260.sim and the bin
    // folder.
    QCOMPARE(m_calls[0].arguments,
             (QStringList{"127.0.0.1", "2007", "NO", "NO", "NO", "NO", "/opt/sw/bin/MASTER/sim48260K.sim",
                          "/opt/sw/bin/PROJECTS/Plant A/bin/bank2.bin"}));
    QVERIFY(child<QWidget>(w, "Btn_Update")->isVisible());
}

void TestBootWindows::missing_program_shows_own_box() {
    RecordingMessageService boxes;
    QTemporaryDir dir;
    // A real launcher, unlike in the tests above, since the reason for the failure has to come
    // from an actual attempt to start.
    ProgramLauncher launcher;
    // The folder is new and empty, so no program of this name can be in it.
    const QString missing = dir.filePath("Ser_48260_Update");
    startProgramWithBox(launcher, boxes, nullptr, m_state.ownTexts.value(T::updateProgramNotStarted), missing,
                        {"x", "FW"}, 0);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, MessageService::Icon::Error);
    QVERIFY2(boxes.boxes[0].text.contains(missing), qPrintable(boxes.boxes[0].text));
}

// A folder name with a double quote cannot reach the updater through a Windows command line: the
// user learns which path and why, and the updater is not started with a mangled path.
void TestBootWindows::quote_the_windows_line_cannot_carry_shows_box() {
    RecordingMessageService boxes;
    QTemporaryDir dir;
    ProgramLauncher launcher;
    // Makes the launcher apply the Windows rule on other systems too, so the refusal can be tested
    // there.
    launcher.settings().windowsRule = true;
    const QString record = dir.filePath("args.txt");
    // If the probe were started after all, it would create this file, which is what the last check
    // looks for.
    launcher.settings().Environment.insert("PROBE_ARGS", record);
    const QString probe = QCoreApplication::applicationDirPath() + "/launch_probe";
    // The project folder is the last argument, so arguments.last() is the path with the quotes,
    // "/bin/" included.
    const QStringList arguments =
        boot_command_line::Serial("COM3", {}, "C:/Cfg/MASTER", "C:/Cfg/PROJECTS/my \"best\" plant");
    startProgramWithBox(launcher, boxes, nullptr, m_state.ownTexts.value(T::updateProgramNotStarted), probe,
                        arguments, 0);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, MessageService::Icon::Error);
    const QString text = boxes.boxes[0].text;
    QVERIFY2(text.contains("could not be started"), qPrintable(text));
    // The box has to carry the full path along with the reason, so that the user knows which
    // folder to rename.
    QVERIFY2(text.contains(arguments.last() + " holds a double quote"), qPrintable(text));
    // The probe exists and could have run, so the missing file shows that the refusal came before
    // the start.
    QVERIFY(!QFile::exists(record));
}

void TestBootWindows::firmware_from_the_users_master_first_data() {
    QTest::addColumn<bool>("inUsers");
    QTest::addColumn<bool>("inSystems");
    QTest::addColumn<bool>("firmwareTicked");
    QTest::addColumn<QString>("sent"); // "user", "system" or empty: nothing started
    // Both folders hold an image here, so the row shows which one wins.
    QTest::newRow("the user's own first") << true << true << true << "user";
    QTest::newRow("the system's when the user has none") << false << true << true << "system";
    QTest::newRow("none: refused, naming where it looked") << false << false << true << "";
    // A missing image stops nothing as long as the firmware is not to be written; the path in the
    // system's folder is passed on then.
    QTest::newRow("none, but no firmware asked") << false << false << false << "system";
}

void TestBootWindows::firmware_from_the_users_master_first() {
    QFETCH(bool, inUsers);
    QFETCH(bool, inSystems);
    QFETCH(bool, firmwareTicked);
    QFETCH(QString, sent);
    QTemporaryDir dir;
    m_state.userMasterDir = dir.filePath("user/MASTER");
    m_state.Master_Dir = dir.filePath("system/MASTER");
    // Both folders are made in every row and only the file inside varies, so the choice must rest
    // on the file and not on the folder.
    for (const auto &[wanted, folder] : {std::pair{inUsers, m_state.userMasterDir}, std::pair{inSystems, m_state.Master_Dir}}) {
        QVERIFY(QDir().mkpath(folder));
        QFile f(QDir(folder).filePath("sim48260.sim"));
        // "image" has 5 bytes, so a short write fails right here. The file is closed when f goes
        // out of scope, before the window is used.
        if (wanted)
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("image") == 5);
    }
    RecordingMessageService messages;
    TFBootSer w(m_state, {messages, m_links}, m_ports, recorder());
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    // Set on page 2 and before Btn_Update, because the tick decides whether a missing image stops
    // the start.
    child<QCheckBox>(w, "CB_Firmware")->setChecked(firmwareTicked);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
    // The refusal brings one box and no start. Its text names the file and both folders, so the
    // user sees where an image could be put.
    if (sent.isEmpty()) {
        QCOMPARE(m_calls.size(), 0);
        QCOMPARE(messages.boxes.size(), 1);
        const QString text = messages.boxes.first().text;
        QVERIFY2(text.contains("sim48260.sim") && text.contains(QDir::toNativeSeparators(m_state.userMasterDir)) &&
                     text.contains(QDir::toNativeSeparators(m_state.Master_Dir)),
                 qPrintable(text));
        return;
    }
    QCOMPARE(m_calls.size(), 1);
    const QString expected =
        QDir::toNativeSeparators(QDir(sent == "user" ? m_state.userMasterDir : m_state.Master_Dir).filePath("sim48260.sim"));
    // Index 5 follows the port at 0 and the four options at 1 to 4. value() gives an empty string
    // for a list that is too short, so the compare fails without a crash.
    QCOMPARE(m_calls[0].arguments.value(5), expected);
    // The tooltip of the button names the same file as the one sent, so the user can see which of
    // the two images is used.
    QVERIFY2(child<QPushButton>(w, "Btn_Update")->toolTip().contains(expected),
             qPrintable(child<QPushButton>(w, "Btn_Update")->toolTip()));
}

// Widgets need a QApplication, which this macro creates; the guiless one used by the other tests
// would not do.
QTEST_MAIN(TestBootWindows)
#include "tst_boot_windows.moc"
