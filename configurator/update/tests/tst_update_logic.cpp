#include "boot_command_line.h"
#include "device_check.h"
#include "fake_pinger.h"
#include "ip_address.h"
#include "split_command_line.h"

#include <QtTest>

class tst_update_logic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validIp_data();
    void validIp();
    void serialLine_data();
    void serialLine();
    void serialLineKeepsPathsWhole();
    void tcpLine();
    void tcpLineAsTheUpdaterSplitsIt();
    void deviceCheck_data();
    void deviceCheck();
    void deviceCheckDoesNotFloodAnAddressThatRefuses();
};

void tst_update_logic::validIp_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("plain") << "192.168.0.10" << true << QStringList{"192", "168", "0", "10"};
    QTest::newRow("blanks around parts") << " 10 . 0 .\t0 . 1 \n" << true << QStringList{"10", "0", "0", "1"};
    QTest::newRow("leading zero kept") << "010.1.1.1" << true << QStringList{"010", "1", "1", "1"};
    QTest::newRow("two dots") << "10.0.1" << false << QStringList{};
    QTest::newRow("octet 300") << "10.0.1.300" << false << QStringList{};
    QTest::newRow("letters") << "a.b.c.d" << false << QStringList{};
    QTest::newRow("empty part") << "10..1.1" << false << QStringList{};
    QTest::newRow("fourth part with a dot") << "1.2.3.4.5" << false << QStringList{};
    QTest::newRow("empty") << "" << false << QStringList{};
}

void tst_update_logic::validIp() {
    QFETCH(QString, ip);
    QFETCH(bool, valid);
    QFETCH(QStringList, parts);
    QString a = "x", b = "x", c = "x", d = "x";
    QCOMPARE(ip_address::Valid_IP(ip, a, b, c, d), valid);
    if (valid)
        QCOMPARE((QStringList{a, b, c, d}), parts);
}

void tst_update_logic::serialLine_data() {
    QTest::addColumn<bool>("fw");
    QTest::addColumn<bool>("fr");
    QTest::addColumn<bool>("pw");
    QTest::addColumn<bool>("pr");
    QTest::addColumn<QString>("tokens");
    QTest::newRow("all") << true << true << true << true << "FW FR PW PR";
    QTest::newRow("none") << false << false << false << false << "NO NO NO NO";
    QTest::newRow("read firmware kept without write") << false << true << true << true << "NO FR PW PR";
    QTest::newRow("configuration only") << false << false << true << false << "NO NO PW NO";
}

void tst_update_logic::serialLine() {
    QFETCH(bool, fw);
    QFETCH(bool, fr);
    QFETCH(bool, pw);
    QFETCH(bool, pr);
    QFETCH(QString, tokens);
    const QString line = boot_command_line::Serial("/dev/ttyUSB0", {fw, fr, pw, pr}, "/opt/cfg/MASTER",
                                                   "/opt/cfg/PROJECTS/Plant");
    QCOMPARE(line,
             "/dev/ttyUSB0 " + tokens + " \"/opt/cfg/MASTER/sim48260.sim\" \"/opt/cfg/PROJECTS/Plant/bin/\"");
}

void tst_update_logic::serialLineKeepsPathsWhole() {
    const QString line =
        boot_command_line::Serial("/dev/pts/7", {}, "/tmp/my cfg/MASTER", "/tmp/my cfg/PROJECTS/A B");
    QCOMPARE(ser48260::Split_Command_Line(line),
             (QStringList{"/dev/pts/7", "FW", "FR", "PW", "PR", "/tmp/my cfg/MASTER/sim48260.sim",
                          "/tmp/my cfg/PROJECTS/A B/bin/"}));
}

void tst_update_logic::tcpLine() {
    QCOMPARE(
        boot_command_line::Tcp("192.168.0.010", {true, false, false, true}, "/c/MASTER", "/c/PROJECTS/P"),
        QString(
            "192.168.0.010 2007 FW NO NO PR \"/c/MASTER/sim48260K.sim\" \"/c/PROJECTS/P/bin/bank2.bin\""));
}

void tst_update_logic::tcpLineAsTheUpdaterSplitsIt() {
    const QString line =
        boot_command_line::Tcp("127.0.0.1", {false, false, false, false}, "/a b/MASTER", "/a b/P");
    QCOMPARE(ser48260::Split_Command_Line(line),
             (QStringList{"127.0.0.1", "2007", "NO", "NO", "NO", "NO", "/a b/MASTER/sim48260K.sim",
                          "/a b/P/bin/bank2.bin"}));
}

using Step = Fake_Pinger::Step;
using Reply = Pinger::Reply;
using Result = Device_Check_Outcome::Result;

void tst_update_logic::deviceCheck_data() {
    QTest::addColumn<QList<Step>>("script");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("attempts"); // -1: not fixed
    // Rows that end early get a bound far above their need, so a loaded machine cannot end them first.
    QTest::addColumn<int>("totalMs");
    QTest::newRow("answers: two echoes")
        << QList<Step>{{true, Reply::Data}} << int(Result::Found) << 2 << 5000;
    QTest::newRow("silent") << QList<Step>{{true, Reply::Empty}} << int(Result::Not_Found) << -1 << 60;
    QTest::newRow("late answers") << QList<Step>{{true, Reply::Empty},
                                                 {true, Reply::Empty},
                                                 {true, Reply::Data}}
                                  << int(Result::Found) << 4 << 5000;
    QTest::newRow("latest reply decides")
        << QList<Step>{{true, Reply::Data}, {true, Reply::Empty}} << int(Result::Not_Found) << -1 << 60;
    QTest::newRow("cannot send") << QList<Step>{{false, Reply::Empty}} << int(Result::Error) << 1 << 5000;
    QTest::newRow("error after a reply")
        << QList<Step>{{true, Reply::Data}, {false, Reply::Empty}} << int(Result::Error) << 2 << 5000;
}

void tst_update_logic::deviceCheck() {
    QFETCH(QList<Step>, script);
    QFETCH(int, result);
    QFETCH(int, attempts);
    QFETCH(int, totalMs);
    Fake_Pinger pinger(script);
    const Device_Check_Outcome out = Run_Device_Check(pinger, "127.0.0.1", {5, 2, totalMs});
    QCOMPARE(int(out.result), result);
    if (attempts >= 0)
        QCOMPARE(out.attempts, attempts);
    QVERIFY(!pinger.asked().isEmpty());
    for (const QString &a : pinger.asked())
        QCOMPARE(a, QString("127.0.0.1"));
    QCOMPARE(out.error.isEmpty(), result != int(Result::Error));
}

void tst_update_logic::deviceCheckDoesNotFloodAnAddressThatRefuses() {
    // Error replies come back at once; each attempt still takes its time slot.
    Fake_Pinger pinger({{true, Reply::Empty}});
    const Device_Check_Outcome out = Run_Device_Check(pinger, "127.0.0.1", {20, 2, 200});
    QCOMPARE(out.result, Result::Not_Found);
    QVERIFY2(out.attempts <= 200 / 20 + 2, qPrintable(QString::number(out.attempts)));
}

QTEST_GUILESS_MAIN(tst_update_logic)
#include "tst_update_logic.moc"
