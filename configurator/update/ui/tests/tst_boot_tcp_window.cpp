/*
 * Drives the network update window from typing an address, through the device check, to the
 * recorded start of the update program. A scripted pinger answers in place of a device, so each
 * test decides what the check finds. The steps depend on each other: Next opens the options page
 * only after a successful check, so tests that need that page click Btn_Ping first. Typing tests
 * also need the window to be active, because keys and focus depend on it.
 */
#include "update/testing/fake_pinger.h"
#include "update/ui/tests/boot_window_fixture.h"
#include "update/ui/tf_boot_tcp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Answers after a pause, so the window has time to paint meanwhile.
class SlowPinger : public Pinger {
public:
    // The sleep blocks whichever thread calls it. Called on the window's own thread, it would hold
    // back painting and timers for 150 ms, which is what tcp_check_keeps_window_painting looks
    // for.
    bool echo(const QString &, int, Reply &reply, QString &) override {
        QThread::msleep(150);
        reply = Reply::Data;
        return true;
    }
};

using Step = FakePinger::Step;
using Reply = Pinger::Reply;

} // namespace

// Each test declares its pinger before the window that uses it, so the pinger is destroyed after
// the window. Keep that order in new tests.
class TestBootTcpWindow : public QObject, protected BootWindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetFixture(); }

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
};

// Walks through both pages and back, checking places, visibility and the first state of the tick
// marks.
void TestBootTcpWindow::tcp_pages() {
    FakePinger pinger({{true, Reply::Data}});
    TFBootTCP w(m_state, services(), pinger, recorder());
    // Changes the window's own settings in place, so it has to come before the click that starts
    // the check.
    w.checkSettings() = {5, 2, 100};
    w.show();
    QCOMPARE(w.size(), QSize(350, 233));
    QCOMPARE(w.windowTitle(), QString("Update Firmware from Ethernet (UDP)"));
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
    // Without this successful check the next click would raise a box and stay on the address page.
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
        // The cast gives null for the L_Options heading, so only the four tick boxes are tested,
        // and all of them start ticked.
        if (auto *box = qobject_cast<QCheckBox *>(child<QWidget>(w, s.first)))
            QVERIFY(box->isChecked());
    }
    QCOMPARE(child<QWidget>(w, "Btn_Update")->x(), 16);
    for (const char *hidden : {"E_IP1", "Btn_Ping", "LPing", "Btn_Cancel", "Btn_Next"})
        QVERIFY2(!child<QWidget>(w, hidden)->isVisible(), hidden);

    // Shown again: the address page, and the device must be checked again.
    w.hide();
    // A new showing forgets the earlier result, so a device found once does not open page 2 a
    // second time.
    w.show();
    QVERIFY(child<QWidget>(w, "E_IP1")->isVisible());
    QVERIFY(!w.Esegui_Ping());
    QVERIFY(child<QLabel>(w, "LPing")->text().isEmpty());
}

void TestBootTcpWindow::tcp_last_ip_fills_data() {
    QTest::addColumn<QString>("lastIp");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("plain") << "192.168.0.10" << QStringList{"192", "168", "0", "10"};
    QTest::newRow("two dots") << "192.168.0" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("octet 300") << "192.168.0.300" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("leading zero") << "010.0.0.1" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("letters") << "abc" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("empty") << "" << QStringList{"0", "0", "0", "0"};
}

void TestBootTcpWindow::tcp_last_ip_fills() {
    QFETCH(QString, lastIp);
    QFETCH(QStringList, edits);
    // Set before the window is built, so it is in place whenever the window reads it.
    m_state.Last_IP = lastIp;
    FakePinger pinger;
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    QStringList got;
    for (const char *e : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
        got << child<QLineEdit>(w, e)->text();
    QCOMPARE(got, edits);
}

void TestBootTcpWindow::tcp_dot_moves_to_next_octet() {
    FakePinger pinger;
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    // An edit reports focus only in an active window, so hasFocus() below would fail without this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *e1 = child<QLineEdit>(w, "E_IP1");
    auto *e2 = child<QLineEdit>(w, "E_IP2");
    auto *e4 = child<QLineEdit>(w, "E_IP4");
    e1->setFocus();
    // Emptied so that the text compared afterwards holds nothing but the typed keys.
    e1->clear();
    QTest::keyClicks(e1, "12.");
    // The dot is used up by the move and does not stay in the octet.
    QCOMPARE(e1->text(), QString("12"));
    QVERIFY(e2->hasFocus());
    e4->setFocus();
    e4->clear();
    QTest::keyClicks(e4, "4.");
    // There is no edit after the fourth, so here the dot stays in the text as typed.
    QCOMPARE(e4->text(), QString("4."));
}

void TestBootTcpWindow::tcp_typing_over_remembered_address_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("edits");
    // "127" fills its octet before the dot arrives. If a full edit also moved on by itself, the
    // dot would move a second time and 77 would land in the third octet.
    QTest::newRow("whole address") << "127.77.0.1" << QStringList{"127", "77", "0", "1"};
    QTest::newRow("short octets") << "1.2.3.4" << QStringList{"1", "2", "3", "4"};
    QTest::newRow("two dots skip an octet") << "9..8" << QStringList{"9", "168", "8", "205"};
}

// The window opens on a remembered address and the user types a new one at once: each "."
// lands on the next octet with its text selected, so the typing replaces it.
void TestBootTcpWindow::tcp_typing_over_remembered_address() {
    QFETCH(QString, typed);
    QFETCH(QStringList, edits);
    // All four octets differ, so an edit that kept its old value can be told from one that was
    // typed over.
    m_state.Last_IP = "10.168.20.205";
    FakePinger pinger;
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The first octet has the focus without a click, which lets the user type at once.
    QVERIFY(child<QLineEdit>(w, "E_IP1")->hasFocus());
    QTest::keyClicks(nullptr, typed); // each key goes to the edit that has the focus then
    QStringList got;
    for (const char *e : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
        got << child<QLineEdit>(w, e)->text();
    QCOMPARE(got, edits);
}

// Each step says whether the echo could be sent and what came back. The rows cover both answers, a
// change of answer and a failed send.
void TestBootTcpWindow::tcp_check_data() {
    QTest::addColumn<QList<Step>>("script");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("found");
    QTest::newRow("found") << QList<Step>{{true, Reply::Data}} << "Device Found!" << true;
    QTest::newRow("not found") << QList<Step>{{true, Reply::Empty}} << "Device Not Found!" << false;
    // A first good reply does not end the check: the empty one after it turns the result to not
    // found.
    QTest::newRow("latest reply decides")
        << QList<Step>{{true, Reply::Data}, {true, Reply::Empty}} << "Device Not Found!" << false;
    // A failed send has its own text, but counts as not found for Next.
    QTest::newRow("cannot send") << QList<Step>{{false, Reply::Empty}} << "Error!!! Check the Ip Address"
                                 << false;
}

void TestBootTcpWindow::tcp_check() {
    QFETCH(QList<Step>, script);
    QFETCH(QString, shown);
    QFETCH(bool, found);
    RecordingMessageService boxes;
    m_state.Last_IP = "127.0.0.1";
    FakePinger pinger(script);
    TFBootTCP w(m_state, {boxes, m_links}, pinger, recorder());
    w.checkSettings() = {5, 2, 60};
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    // Can be read without waiting, because the click returns only when the check is over.
    QCOMPARE(child<QLabel>(w, "LPing")->text(), shown);
    // Compares two truth values, so the text must be red on failure and must not be red on
    // success.
    QCOMPARE(child<QLabel>(w, "LPing")->palette().color(QPalette::WindowText) == QColor(Qt::red), !found);
    QCOMPARE(w.Esegui_Ping(), found);
    // Only the first address is compared, since one check may ask several times.
    QCOMPARE(pinger.asked().first(), QString("127.0.0.1"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    QCOMPARE(child<QWidget>(w, "Btn_Update")->isVisible(), found);
    // On failure there is exactly one box, raised by Next; the check itself reports only in the
    // label.
    QCOMPARE(boxes.texts(), found ? QStringList{} : QStringList{"Device not found in network"});
}

void TestBootTcpWindow::tcp_next_stores_address_as_typed() {
    m_state.Last_IP = "127.0.0.1";
    FakePinger pinger({{true, Reply::Data}});
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    child<QLineEdit>(w, "E_IP4")->setText("10");
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    QCOMPARE(pinger.asked().first(), QString("127.0.0.10"));
    QCOMPARE(m_state.Last_IP, QString("127.0.0.1"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    QCOMPARE(m_state.Last_IP, QString("127.0.0.10"));
}

// The updater would refuse "010" (another tool reads it as eight): it is never pinged either.
void TestBootTcpWindow::tcp_check_refuses_leading_zero() {
    // The three other octets are valid, so only the "010" typed below can cause the refusal.
    m_state.Last_IP = "127.0.0.1";
    FakePinger pinger({{true, Reply::Data}});
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    child<QLineEdit>(w, "E_IP4")->setText("010");
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    // The pinger would have answered with data, so an empty list proves that the address was
    // refused before anything was sent.
    QCOMPARE(pinger.asked(), QStringList());
    QCOMPARE(child<QLabel>(w, "LPing")->text(), QString("Error!!! Check the Ip Address"));
    QVERIFY(!w.Esegui_Ping());
}

void TestBootTcpWindow::tcp_check_keeps_window_painting() {
    SlowPinger pinger;
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(20);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    // Copied straight after the click, so that later events cannot add to the count.
    const int during = ticks;
    // Timers fire only from a running event loop. A click that blocked for the whole echo would
    // leave this at 0.
    QVERIFY(during > 0);
    QVERIFY(w.Esegui_Ping());
}

// Starting with nothing ticked is allowed: each switch is sent as "NO" in its own place, and both
// paths still follow.
void TestBootTcpWindow::tcp_update_with_nothing_ticked() {
    m_state.Last_IP = "127.0.0.1";
    FakePinger pinger({{true, Reply::Data}});
    TFBootTCP w(m_state, services(), pinger, recorder());
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "Btn_Ping"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Next"), Qt::LeftButton);
    for (const char *box : {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf"})
        child<QCheckBox>(w, box)->setChecked(false);
    QTest::mouseClick(child<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].program, programFile(installed("/TCP_48260_Update")));
    // Unlike the serial command line, the last argument names a file, bank2.bin, and not a folder.
    QCOMPARE(m_calls[0].arguments,
             (QStringList{"127.0.0.1", "2007", "NO", "NO", "NO", "NO", native(installed("/MASTER/sim48260K.sim")),
                          native(installed("/PROJECTS/Plant A/bin/bank2.bin"))}));
    QVERIFY(child<QWidget>(w, "Btn_Update")->isVisible());
}

// The class is declared in this source file, so its moc output has to be included below.
QTEST_MAIN(TestBootTcpWindow)
#include "tst_boot_tcp_window.moc"
