/*
 * Tests the argument lists, the Windows command line and the device check without starting an
 * updater. The list tests compare whole lists, so order and count matter as much as content. The
 * command-line tests join a list and split it again, expecting the same list back. The device
 * tests run runDeviceCheck on a FakePinger that follows a script of replies and records the
 * addresses it was asked for.
 */
#include "update/boot_command_line.h"
#include "update/device_check.h"
#include "update/testing/fake_pinger.h"
#include "common/split_command_line.h"

#include <QtTest>

// Qt Test pairs slots by name: a slot ending in _data fills the table, and its namesake runs once
// per row. Renaming one without the other breaks the pair.
class tst_update_logic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serialLine_data();
    void serialLine();
    void serialLineKeepsPathsWhole();
    void tcpLine();
    void windowsLineAsTheUpdaterSplitsIt_data();
    void windowsLineAsTheUpdaterSplitsIt();
    void windowsLineRefuses_data();
    void windowsLineRefuses();
    void deviceCheck_data();
    void deviceCheck();
    void deviceCheckRefusesAnAddressTheUpdaterWouldNot_data();
    void deviceCheckRefusesAnAddressTheUpdaterWouldNot();
    void deviceCheckDoesNotFloodAnAddressThatRefuses();
};

// The tokens keep a fixed order: firmware write, firmware read, project write, project read. A
// switch that is off leaves NO in its place, so later arguments do not move.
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
    const QStringList args = boot_command_line::Serial("/dev/ttyUSB0", {fw, fr, pw, pr}, "/opt/cfg/MASTER",
                                                       "/opt/cfg/PROJECTS/Plant");
    // The paths go out as the system writes them; the port as given.
    const QStringList expected = QStringList{"/dev/ttyUSB0"} + tokens.split(' ') +
                                 QStringList{QDir::toNativeSeparators("/opt/cfg/MASTER/sim48260.sim"),
                                             QDir::toNativeSeparators("/opt/cfg/PROJECTS/Plant/bin/")};
    QCOMPARE(args, expected);
}

void tst_update_logic::serialLineKeepsPathsWhole() {
    // Every character of a path is its own: blanks, quotes, non-ASCII, a port path with a blank.
    const QString master = QString::fromUtf8("/tmp/my \"cfg\" \xC3\xA4\xE2\x82\xAC/MASTER");
    const QString project = QString::fromUtf8("/tmp/my \"cfg\" \xC3\xA4\xE2\x82\xAC/PROJECTS/A B");
    // The empty braces take the BootOptions defaults, all four on. Quotes may pass here because
    // nothing is joined into one line yet.
    QCOMPARE(boot_command_line::Serial("/dev/serial/by-id/usb-FTDI Cable", {}, master, project),
             (QStringList{"/dev/serial/by-id/usb-FTDI Cable", "FW", "FR", "PW", "PR",
                          QDir::toNativeSeparators(master + "/sim48260.sim"),
                          QDir::toNativeSeparators(project + "/bin/")}));
}

// The address goes out as typed, so 010 is not shortened to 10. The port comes second and moves
// the tokens one place along.
void tst_update_logic::tcpLine() {
    QCOMPARE(
        boot_command_line::Tcp("192.168.0.010", {true, false, false, true}, "/c/MASTER", "/c/PROJECTS/P"),
        (QStringList{"192.168.0.010", "2007", "FW", "NO", "NO", "PR",
                     QDir::toNativeSeparators("/c/MASTER/sim48260K.sim"),
                     QDir::toNativeSeparators("/c/PROJECTS/P/bin/bank2.bin")}));
}

void tst_update_logic::windowsLineAsTheUpdaterSplitsIt_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << QStringList{"COM3", "FW", "FR", "PW", "PR"};
    QTest::newRow("blanks") << QStringList{"127.0.0.1", "2007",
                                           "C:\\Program Files\\SW 48260\\MASTER\\sim48260K.sim",
                                           "C:\\Users\\A B\\PROJECTS\\Line 4\\bin\\bank2.bin"};
    // A backslash before the closing quote must not escape it, as it would under the usual C
    // runtime rules.
    QTest::newRow("trailing backslash") << QStringList{"COM3", "C:\\PROJECTS\\P\\bin\\", "C:\\a b\\bin\\"};
    QTest::newRow("backslashes before a blank")
        << QStringList{"C:\\x\\\\ y\\\\", "\\\\server\\share\\P\\bin\\"};
    QTest::newRow("non-ASCII") << QStringList{
        QString::fromUtf8("C:\\Konfiguration \xC3\xA4\xC3\xB6\xC3\xBC\\bin\\"),
        QString::fromUtf8("\xE6\xB5\x8B\xE8\xAF\x95"), QString::fromUtf8("\xF0\x9F\x94\xA7 tool")};
    QTest::newRow("tab and semicolon") << QStringList{"a\tb", ";", "&", "%PATH%", "'x y'"};
    QTest::newRow("leading, trailing and lone blanks") << QStringList{" a", "b ", " ", "\t", "C:\\d \\"};
    // The literals are split after \x01 and \x7F because b and d are hex digits: \x01b in one
    // piece would be the single character 0x1B.
    QTest::newRow("control characters and no-break space")
        << QStringList{"a\x01"
                       "b",
                       "c\x7F"
                       "d",
                       "e\r\nf", QString::fromUtf8("g\xC2\xA0h")};
}

void tst_update_logic::windowsLineAsTheUpdaterSplitsIt() {
    QFETCH(QStringList, arguments);
    QString error;
    const QString line = boot_command_line::windowsCommandLine(arguments, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(splitCommandLine(line), arguments);
}

void tst_update_logic::windowsLineRefuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("double quote in a path")
        << QStringList{"COM3", "FW", "C:\\my \"cfg\"\\MASTER\\sim48260.sim", "C:\\P\\bin\\"}
        << "C:\\my \"cfg\"\\MASTER\\sim48260.sim";
    // An empty argument has no text to name, so the message is searched for the word instead.
    QTest::newRow("empty argument") << QStringList{"COM3", "", "FW"} << "empty";
}

void tst_update_logic::windowsLineRefuses() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentions);
    QString error;
    QVERIFY(boot_command_line::windowsCommandLine(arguments, &error).isEmpty());
    QVERIFY2(error.contains(mentions), qPrintable(error));
}

using Step = FakePinger::Step;
using Reply = Pinger::Reply;
using Result = DeviceCheckOutcome::Result;

void tst_update_logic::deviceCheck_data() {
    QTest::addColumn<QList<Step>>("script");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("attempts"); // -1: not fixed
    // Rows that end early get a bound far above their need, so a loaded machine cannot end them first.
    QTest::addColumn<int>("totalMs");
    // One step yields two attempts, so these rows rely on the script's last step repeating.
    QTest::newRow("answers: two echoes")
        << QList<Step>{{true, Reply::Data}} << int(Result::Found) << 2 << 5000;
    QTest::newRow("silent") << QList<Step>{{true, Reply::Empty}} << int(Result::NotFound) << -1 << 60;
    // Two empty replies, then the two Data replies needed, make four attempts.
    QTest::newRow("late answers") << QList<Step>{{true, Reply::Empty},
                                                 {true, Reply::Empty},
                                                 {true, Reply::Data}}
                                  << int(Result::Found) << 4 << 5000;
    // One success never reaches the two needed, so the check runs until 60 ms have passed and ends
    // on an empty reply: NotFound despite the first answer.
    QTest::newRow("latest reply decides")
        << QList<Step>{{true, Reply::Data}, {true, Reply::Empty}} << int(Result::NotFound) << -1 << 60;
    QTest::newRow("cannot send") << QList<Step>{{false, Reply::Empty}} << int(Result::Error) << 1 << 5000;
    // An attempt is counted before its echo is sent, so the failing second one makes 2.
    QTest::newRow("error after a reply")
        << QList<Step>{{true, Reply::Data}, {false, Reply::Empty}} << int(Result::Error) << 2 << 5000;
}

void tst_update_logic::deviceCheck() {
    QFETCH(QList<Step>, script);
    QFETCH(int, result);
    QFETCH(int, attempts);
    QFETCH(int, totalMs);
    FakePinger pinger(script);
    const DeviceCheckOutcome out = runDeviceCheck(pinger, "127.0.0.1", {5, 2, totalMs});
    QCOMPARE(int(out.result), result);
    if (attempts >= 0)
        QCOMPARE(out.attempts, attempts);
    // Without this check the loop below would pass on an empty list.
    QVERIFY(!pinger.asked().isEmpty());
    for (const QString &a : pinger.asked())
        QCOMPARE(a, QString("127.0.0.1"));
    QCOMPARE(out.error.isEmpty(), result != int(Result::Error));
}

// What the updater would refuse, or read as another device, is not pinged either.
void tst_update_logic::deviceCheckRefusesAnAddressTheUpdaterWouldNot_data() {
    QTest::addColumn<QString>("address");
    // Parsers in the manner of inet_aton read a leading zero as octal, which turns 010 into 8.
    QTest::newRow("leading zeros") << "010.0.0.1";
    QTest::newRow("an empty box") << "10..0.1";
    QTest::newRow("a part past 255") << "10.0.0.300";
}

void tst_update_logic::deviceCheckRefusesAnAddressTheUpdaterWouldNot() {
    QFETCH(QString, address);
    FakePinger pinger({{true, Reply::Data}});
    const DeviceCheckOutcome out = runDeviceCheck(pinger, address, {5, 2, 5000});
    QCOMPARE(out.result, Result::Error);
    QVERIFY2(out.error.contains(address), qPrintable(out.error));
    // The address is parsed before the first echo, so even a pinger ready to answer is not asked.
    QCOMPARE(pinger.asked(), QStringList());
}

void tst_update_logic::deviceCheckDoesNotFloodAnAddressThatRefuses() {
    // Error replies come back at once; each attempt still takes its time slot.
    FakePinger pinger({{true, Reply::Empty}});
    const DeviceCheckOutcome out = runDeviceCheck(pinger, "127.0.0.1", {20, 2, 200});
    QCOMPARE(out.result, Result::NotFound);
    // Each empty attempt is stretched to 20 ms, so about 200 / 20 = 10 fit, and one more may start
    // at exactly 200 ms. The limit of 12 leaves one spare; without the wait the count would run
    // far higher.
    QVERIFY2(out.attempts <= 200 / 20 + 2, qPrintable(QString::number(out.attempts)));
}

// The tests need no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_update_logic)
#include "tst_update_logic.moc"
