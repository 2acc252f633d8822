/*
 * Drives the update windows as a user would, by clicking their buttons, and lets them start the
 * real updater programs against a simulated device. init() lays out firmware and bank files in a
 * temporary folder and points state_ at them. The window under test gets start(), which runs the
 * program through launcher_ and records the result in runs_. The tests then compare the
 * simulator's memory with the files, so the simulator has to be running until memoryHolds() is
 * done. A last test points to a folder without updaters and checks the error box.
 */
#include "app_state.h"
#include "default_lang.h"
#include "devsim_process.h"
#include "icmp_pinger.h"
#include "program_launcher.h"
#include "recording_message_service.h"
#include "tf_boot_ser.h"
#include "tf_boot_tcp.h"

#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Offers a single fixed port, so the window can only pick the simulator's pseudo-terminal and
// never a real port of the machine.
class One_Port : public Port_Lister {
public:
    Port port;
    QList<Port> EnumPorts() override { return {port}; }
};

// The generator is seeded, so a seed gives the same bytes on each run and a failure can be
// repeated. Different seeds keep the four images apart, so a mixed-up file shows in the
// comparison.
QByteArray randomBytes(int n, quint32 seed) {
    QRandomGenerator g(seed);
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(g.bounded(256));
    return b;
}

bool writeFile(const QString &path, const QByteArray &data) {
    // Creates the missing parent folders first, since opening a file for writing does not.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A loopback address of this run's own, so the fixed port 2007 does not meet another test's.
QString ownLoopback() {
    const qint64 pid = QCoreApplication::applicationPid();
    // Both numbers stay within 1 to 250, which avoids 0 and 255. Process 12345 gives 12345 / 250 =
    // 49 and a remainder of 95, hence 127.48.50.96. Addresses repeat after 62500 process numbers.
    return QStringLiteral("127.48.%1.%2").arg(pid / 250 % 250 + 1).arg(pid % 250 + 1);
}

} // namespace

class tst_update_road : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void serialRoad();
    void ethernetRoad();
    void missingUpdaterShowsItsName();

private:
    QTemporaryDir dir_;
    AppState state_;
    Program_Launcher launcher_;
    QList<Program_Launcher::Result> runs_;
    QByteArray firmware_, firmwareK_, bank_, bank2_;

    // The returned function keeps a pointer to this object and fills runs_, which init() empties,
    // so each test sees its own runs only.
    Start_Program_Fn start() {
        return [this](const QString &program, const QString &line, int tipo) {
            runs_.append(launcher_.Start_Program(program, line, tipo));
        };
    }
    bool memoryHolds(Devsim_Process &sim, quint32 start, const QByteArray &expected) {
        const QString dump = dir_.filePath("dump.bin");
        // The end address is inclusive, hence the - 1: 1196 bytes from 0x4000 end at 0x44AB.
        // expected must not be empty, or the end would lie before the start.
        if (!sim.dump("program", dump, start, start + quint32(expected.size()) - 1))
            return false;
        return readFile(dump) == expected;
    }
    // Lists the *.b79 files in the two folders the images come from; a finished update must leave
    // none there. A folder that does not exist adds nothing.
    QStringList readBacksLeft() const {
        QStringList left;
        for (const QString &folder : {state_.Master_Dir, state_.Project_Dir + "/bin"})
            left += QDir(folder).entryList({"*.b79"}, QDir::Files);
        return left;
    }
};

void tst_update_road::init() {
    QVERIFY(dir_.isValid());
    // Runs before each test. The members outlive a single test, so state, runs and launcher
    // settings are all put back here, and the text table has to be filled again after the reset.
    state_ = AppState{};
    Fill_Default_Lang(state_.SL_Lang, state_.Lang_Count);
    state_.Exe_Dir = qEnvironmentVariable("SW48260_BIN_DIR");
    state_.Master_Dir = dir_.filePath("MASTER");
    state_.Project_Dir = dir_.filePath("PROJECTS/Plant A");
    // Sizes that end inside a block, so the padding of the last one is covered.
    firmware_ = randomBytes(128 * 9 + 44, 1);
    firmwareK_ = randomBytes(128 * 7 + 3, 2);
    bank_ = randomBytes(300, 3);
    // 2560 bytes are exactly 20 blocks of 128, the case where the last block needs no padding.
    bank2_ = randomBytes(2560, 4);
    QVERIFY(writeFile(state_.Master_Dir + "/sim48260.sim", firmware_));
    QVERIFY(writeFile(state_.Master_Dir + "/sim48260K.sim", firmwareK_));
    QVERIFY(writeFile(state_.Project_Dir + "/bin/bank.bin", bank_));
    QVERIFY(writeFile(state_.Project_Dir + "/bin/bank2.bin", bank2_));
    runs_.clear();
    launcher_.settings() = {};
    launcher_.settings().Wait_Ms = 90000;
    // The updaters stay open after their sequence until closed; here they end by themselves.
    launcher_.settings().Leading_Arguments = {"--unattended"};
}

void tst_update_road::serialRoad() {
    Devsim_Process sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    One_Port ports;
    // The first field is the name, the second the path: /dev/pts/5 would be listed as "5".
    ports.port = {QFileInfo(sim.ptyPath()).fileName(), sim.ptyPath()};
    TFBootSer w(state_, ports, start());
    w.show();
    QTest::mouseClick(w.findChild<QPushButton *>("Btn_Next"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton *>("Btn_Update"), Qt::LeftButton);

    // Checked right after the click: the handler returns only once the launched program has ended
    // or the wait has run out, so its result is already recorded.
    QCOMPARE(runs_.size(), 1);
    QCOMPARE(runs_[0].outcome, Program_Launcher::Outcome::Ended);
    QCOMPARE(runs_[0].exitCode, 0);
    // The serial road takes sim48260.sim and bank.bin; the Ethernet road takes sim48260K.sim and
    // bank2.bin. The target addresses are the same for both.
    QVERIFY(memoryHolds(sim, 0x04000, firmware_));
    QVERIFY(memoryHolds(sim, 0x24000, bank_));
    QCOMPARE(readBacksLeft(), QStringList{});
    QCOMPARE(sim.stop(), 0);
}

void tst_update_road::ethernetRoad() {
    // The window pings the device before the update, so without a way to send an echo the test is
    // skipped and does not count as failed.
    if (!Icmp_Pinger::allowed(Icmp_Pinger::Method::Auto))
        QSKIP("no way to send ICMP echo here: no datagram socket (net.ipv4.ping_group_range), no raw socket "
              "(needs root or CAP_NET_RAW), no ping program");
    const QString address = ownLoopback();
    Devsim_Process sim;
    // Port 2007 is fixed, so only the address can keep parallel runs apart.
    QVERIFY2(sim.start({"--tcp", "2007", "--bind", address}), qPrintable(sim.errorText()));
    QCOMPARE(sim.tcpPort(), quint16(2007));

    Icmp_Pinger pinger;
    state_.Last_IP = address;
    TFBootTCP w(state_, pinger, start());
    w.show();
    QTest::mouseClick(w.findChild<QPushButton *>("Btn_Ping"), Qt::LeftButton);
    QCOMPARE(w.findChild<QLabel *>("LPing")->text(), QString("Device Found!"));
    state_.Last_IP = "192.168.2.205"; // never contacted: Next must put the checked address back
    QTest::mouseClick(w.findChild<QPushButton *>("Btn_Next"), Qt::LeftButton);
    QCOMPARE(state_.Last_IP, address);
    QTest::mouseClick(w.findChild<QPushButton *>("Btn_Update"), Qt::LeftButton);

    QCOMPARE(runs_.size(), 1);
    QCOMPARE(runs_[0].outcome, Program_Launcher::Outcome::Ended);
    QCOMPARE(runs_[0].exitCode, 0);
    QVERIFY(memoryHolds(sim, 0x04000, firmwareK_));
    QVERIFY(memoryHolds(sim, 0x24000, bank2_));
    QCOMPARE(readBacksLeft(), QStringList{});
    QCOMPARE(sim.stop(), 0);
}

void tst_update_road::missingUpdaterShowsItsName() {
    RecordingMessageService boxes;
    state_.Exe_Dir = dir_.filePath("nothing here");
    One_Port ports;
    ports.port = {"ttyS0", "/dev/ttyS0"};
    // Takes the place of start() here: a failed start must end in a message box, which the
    // recording service collects, and not in runs_.
    TFBootSer w(state_, ports, [this](const QString &program, const QString &line, int tipo) {
        Start_Program_With_Box(launcher_, nullptr, program, line, tipo);
    });
    w.show();
    QTest::mouseClick(w.findChild<QPushButton *>("Btn_Next"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton *>("Btn_Update"), Qt::LeftButton);
    QCOMPARE(boxes.boxes.size(), 1);
    // The folder in the text shows that the updater is looked for under Exe_Dir, and the name
    // tells the user which program is missing.
    QVERIFY2(boxes.boxes[0].text.contains("nothing here/Ser_48260_Update"), qPrintable(boxes.boxes[0].text));
}

// Widgets need a full QApplication, which this main function creates.
QTEST_MAIN(tst_update_road)
#include "tst_update_road.moc"
