/*
 * Drives the whole update as a user would, by clicking through the main window and the update
 * window, and then compares the simulated device's memory with the images. A fresh fixture for
 * each test holds the folders, the state and the messages that were shown; a configuration is
 * written into it before the application state starts, because that start picks the active
 * project. The device generation then decides the window, the updater, the firmware file and the
 * bank: 0 goes over serial, 1 over Ethernet. The real updater programs run, with only the port
 * list, the waiting time and the leading arguments replaced.
 */
#include "devsim/testing/devsim_process.h"
#include "image/image_builder.h"
#include "project/pargen_file.h"
#include "project/pdo_files.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tests/shell_fixture.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"
#include "update/icmp_pinger.h"

#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Takes the place of the system's port list, so the window sees exactly the port a test gives it
// and no serial device of the machine it runs on.
class OnePort : public PortLister {
public:
    explicit OnePort(Port port) : m_port(std::move(port)) {}
    QList<Port> EnumPorts() override { return {m_port}; }

private:
    Port m_port;
};

// The same seed gives the same bytes in each run, so a failure can be repeated; the two firmwares
// use different seeds, so one written in place of the other is noticed.
QByteArray randomBytes(int n, quint32 seed) {
    QRandomGenerator g(seed);
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(g.bounded(256));
    return b;
}

// A loopback address of this run's own, so the fixed port 2007 does not meet another test's.
QString ownLoopback() {
    // Both last parts stay within 1 to 250. Process 12345 gives 12345 / 250 = 49, so 50, and 12345
    // % 250 = 95, so 96: the address is 127.48.50.96.
    const qint64 pid = QCoreApplication::applicationPid();
    return QStringLiteral("127.48.%1.%2").arg(pid / 250 % 250 + 1).arg(pid % 250 + 1);
}

} // namespace

// From the main window's "Update Device" to the simulated device's memory: the images are built
// from the configuration's files, the update window of its generation starts the real updater,
// and the updater writes the device.
class tst_update_road : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void serialRoad();
    void ethernetRoad();
    void missingUpdaterShowsItsName();

private:
    std::unique_ptr<ShellFixture> m_fixture;
    // The plain firmware is what the serial road must write, the K one what the Ethernet road must
    // write. Both files are always present, so choosing the wrong one shows in the device memory.
    QByteArray m_firmware, m_firmwareK;

    // A configuration "Plant A" of the given device generation, active at start.
    void startWithConfiguration(int generation);
    // Takes ownership of the port list; all services that are not replaced stay those of the real
    // program.
    UpdateServices services(std::unique_ptr<PortLister> ports) const;
    QString projectFile(const QString &name) const { return m_fixture->path("PROJECTS/Plant A/" + name); }
    // The end address is included, hence the - 1: 1196 bytes from 0x4000 end at 0x44AB. The
    // expected bytes must not be empty, or the end would lie before the start.
    bool memoryHolds(DevsimProcess &sim, quint32 start, const QByteArray &expected) {
        if (!sim.dump("program", m_fixture->path("dump.bin"), start, start + quint32(expected.size()) - 1))
            return false;
        return m_fixture->readFile("dump.bin") == expected;
    }
    // Looks in both places where an updater puts read-backs, beside the firmware and beside the
    // banks. After a good update the list must be empty.
    QStringList readBacksLeft() const {
        QStringList left;
        for (const QString &folder : {m_fixture->state.Master_Dir, m_fixture->state.Project_Dir + "/bin"})
            left += QDir(folder).entryList({"*.b79"}, QDir::Files);
        return left;
    }
};

void tst_update_road::init() {
    m_fixture = std::make_unique<ShellFixture>();
    QVERIFY(m_fixture->dir.isValid());
    // Sizes that end inside a block, so the padding of the last one is covered.
    m_firmware = randomBytes(128 * 9 + 44, 1);
    m_firmwareK = randomBytes(128 * 7 + 3, 2);
    m_fixture->writeFile("MASTER/sim48260.sim", m_firmware);
    m_fixture->writeFile("MASTER/sim48260K.sim", m_firmwareK);
}

// This test's folder is gone before the next test starts.
void tst_update_road::cleanup() {
    m_fixture.reset();
}

// Writes the project's files and Fabrikor.xml first and starts the fixture last, since the start
// has to find "Plant A" as the last project. Callers must check for failure themselves: a failed
// QVERIFY in here returns only from this function.
void tst_update_road::startWithConfiguration(int generation) {
    QVERIFY(QDir().mkpath(projectFile("bin")));
    ParGenValues values = ParGenValues::defaults();
    values.set(ParGen::Device_Type, QString::number(generation));
    values.set(ParGen::CAN_ID, "0x7F");
    QVERIFY(writeParGen(projectFile("ParGen.xml"), values));
    // The identifiers here and in the next file use three notations on purpose: 0x181 and $182 are
    // hexadecimal, 513 is decimal and equals 0x201.
    QVERIFY(writeRpdoFile(projectFile("rpdodef.xml"),
                          {RpdoRow{"0x181", "8", "100", "Speed"}, RpdoRow{"$182", "2", "0", "Valves"}}));
    QVERIFY(writeTpdoFile(projectFile("Transmit_Pdo.xml"), {TpdoRow{"513", "4", "Y", "50", "Status"}}));
    m_fixture->writeFile(
        "Fabrikor.xml",
        "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj></Conf_Settings>");
    m_fixture->start();
    QCOMPARE(m_fixture->state.Project_Name, QString("Plant A"));
    // The updaters are the ones just built, not copies beside the fixture.
    m_fixture->state.Exe_Dir = qEnvironmentVariable("SW48260_BIN_DIR");
}

UpdateServices tst_update_road::services(std::unique_ptr<PortLister> ports) const {
    UpdateServices s = UpdateServices::system();
    s.ports = std::move(ports);
    // Generous, because the click in a test returns only after the updater has done its whole
    // sequence.
    s.launcher->settings().waitMs = 90000;
    // The updaters stay open after their sequence until closed; here they end by themselves.
    s.launcher->settings().leadingArguments = {"--unattended"};
    return s;
}

void tst_update_road::serialRoad() {
    DevsimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    startWithConfiguration(0);
    // Without this the test would go on with a half-written configuration and report errors that
    // only follow from the first one.
    if (QTest::currentTestFailed())
        return;
    Configurator c(m_fixture->state, kPlaceholder, m_fixture->services(),
                   services(std::make_unique<OnePort>(
                       PortLister::Port{QFileInfo(sim.ptyPath()).fileName(), sim.ptyPath()})));
    c.mainWindow()->show();

    QString opened;
    // Must be set up before the click on Btn_CreateBin: that click opens the update window as a
    // modal dialog, and the clicks inside it have to come from this handler while the outer call
    // waits.
    handleNextModal([&](QDialog *d) {
        opened = d->objectName();
        click(d, "Btn_Next");
        click(d, "Btn_Update");
    });
    click(c.mainWindow(), "Btn_CreateBin");

    QCOMPARE(opened, QString("FBootSer"));
    QCOMPARE(m_fixture->messages.texts(), QStringList{});
    // Builds the images once more from the same state, so the expected bytes come from the builder
    // directly and not from the file or the device that are being checked.
    ImageBuffers images;
    QString error;
    QVERIFY2(Create_Bin(m_fixture->state, images, &error), qPrintable(error));
    // The file shows that the window had the images built, the memory checks below that the
    // updater carried them over.
    QCOMPARE(m_fixture->readFile("PROJECTS/Plant A/bin/bank.bin"), images.Bank_Buf);
    QVERIFY(memoryHolds(sim, 0x04000, m_firmware));
    QVERIFY(memoryHolds(sim, 0x24000, images.Bank_Buf));
    QCOMPARE(readBacksLeft(), QStringList{});
    QCOMPARE(sim.stop(), 0);
}

void tst_update_road::ethernetRoad() {
    // The ping step in the window needs ICMP, which a machine may not permit to this user; the
    // test is then skipped and not failed.
    if (!IcmpPinger::allowed(IcmpPinger::Method::Auto))
        QSKIP("no way to send ICMP echo here: no datagram socket (net.ipv4.ping_group_range), no raw socket "
              "(needs root or CAP_NET_RAW), no ping program");
    const QString address = ownLoopback();
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "2007", "--bind", address}), qPrintable(sim.errorText()));
    // The window is given an address but no port, so the simulator has to sit on exactly 2007.
    QCOMPARE(sim.tcpPort(), quint16(2007));
    startWithConfiguration(1);
    if (QTest::currentTestFailed())
        return;
    m_fixture->state.Last_IP = address;
    // No serial port: the serial window must not be the one that opens.
    Configurator c(m_fixture->state, kPlaceholder, m_fixture->services(),
                   services(std::make_unique<OnePort>(PortLister::Port{})));
    c.mainWindow()->show();

    QString opened, found;
    handleNextModal([&](QDialog *d) {
        opened = d->objectName();
        click(d, "Btn_Ping");
        // The text is kept here and compared after the dialog has closed, while the label can
        // still be found in the window.
        found = d->findChild<QLabel *>("LPing")->text();
        m_fixture->state.Last_IP = "192.168.2.205"; // never contacted: Next puts the checked address back
        click(d, "Btn_Next");
        click(d, "Btn_Update");
    });
    click(c.mainWindow(), "Btn_CreateBin");

    QCOMPARE(opened, QString("FBootTCP"));
    QCOMPARE(found, QString("Device Found!"));
    // The address that answered the ping has replaced the other one set in the handler, so the
    // update went to the device that was checked.
    QCOMPARE(m_fixture->state.Last_IP, address);
    QCOMPARE(m_fixture->messages.texts(), QStringList{});
    ImageBuffers images;
    QString error;
    QVERIFY2(Create_Bin(m_fixture->state, images, &error), qPrintable(error));
    QCOMPARE(m_fixture->readFile("PROJECTS/Plant A/bin/bank2.bin"), images.Bank2_Buf);
    // Generation 1 takes the K firmware and the second bank; the addresses in the device are the
    // same as on the serial road.
    QVERIFY(memoryHolds(sim, 0x04000, m_firmwareK));
    QVERIFY(memoryHolds(sim, 0x24000, images.Bank2_Buf));
    QCOMPARE(readBacksLeft(), QStringList{});
    QCOMPARE(sim.stop(), 0);
}

void tst_update_road::missingUpdaterShowsItsName() {
    startWithConfiguration(0);
    if (QTest::currentTestFailed())
        return;
    // Has to follow startWithConfiguration(), which sets Exe_Dir to the real programs.
    m_fixture->state.Exe_Dir = m_fixture->path("nothing here");
    Configurator c(m_fixture->state, kPlaceholder, m_fixture->services(),
                   services(std::make_unique<OnePort>(PortLister::Port{"ttyS0", "/dev/ttyS0"})));
    c.mainWindow()->show();
    handleNextModal([&](QDialog *d) {
        click(d, "Btn_Next");
        click(d, "Btn_Update");
    });
    click(c.mainWindow(), "Btn_CreateBin");
    // Exactly one message, so the failed start is neither silent nor reported twice. The full path
    // in it tells the user which program was looked for and where.
    QCOMPARE(m_fixture->messages.boxes.size(), 1);
    QVERIFY2(m_fixture->messages.boxes[0].text.contains("nothing here/Ser_48260_Update"),
             qPrintable(m_fixture->messages.boxes[0].text));
}

QTEST_MAIN(tst_update_road)
#include "tst_update_road.moc"
