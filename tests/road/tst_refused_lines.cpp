#include "devsim/testing/devsim_process.h"
#include "tests/road/testing/program_runs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// One faulty command line given to the serial updater, the Ethernet updater and its fleet: each
// refuses it with exit 4 before it opens a port or connects, and says so in the same words.
namespace {

using road::Outcome;
using road::program;
using road::putFile;
using road::run;

// The reasons alone, with what differs between the entries by right taken out: the program, the
// device and the test's folder. Usage lines and the fleet's line of its list are no reason.
QStringList reasons(QString err, const QString &folder, const QStringList &devices) {
    err.replace(folder, "<folder>").replace("Ser_48260_Update", "<program>").replace("TCP_48260_Update", "<program>");
    for (const QString &d : devices)
        err.replace(d, "<device>");
    QStringList kept;
    for (const QString &line : err.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith("Error!!! "))
            kept << line;
    return kept;
}

} // namespace

class TestRefusedLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void same_fault_same_refusal_data();
    void same_fault_same_refusal();
    void image_of_the_other_link_data();
    void image_of_the_other_link();
};

void TestRefusedLines::same_fault_same_refusal_data() {
    // Each row spoils one part of a good line: %S the serial port, %A the address, %P the TCP
    // port, %T the token FR, %F the firmware image. "-" leaves the part as it was.
    QTest::addColumn<QString>("serialPort");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("tcpPort");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("firmware"); // in the test's folder
    QTest::addColumn<QString>("reason");   // what all the Ethernet entries say, and the serial one unless %S
    QTest::addColumn<QString>("serialReason");
    QTest::newRow("unknown operation token") << "-" << "-" << "-" << "FX" << "-"
                                             << "Error!!! Not an operation: FX (FR or NO)" << "";
    QTest::newRow("missing image") << "-" << "-" << "-" << "-" << "gone.sim"
                                   << "Error!!! Firmware image <folder>/gone.sim not found" << "";
    QTest::newRow("a folder where the image belongs")
        << "-" << "-" << "-" << "-" << "folder.sim" << "Error!!! Firmware image <folder>/folder.sim is a folder" << "";
    QTest::newRow("a port out of range")
        << "folder.sim" << "-" << "70000" << "-" << "-" << "Error!!! Not a TCP port: 70000"
        << "Error!!! Not a serial port: <folder>/folder.sim (a folder)";
    QTest::newRow("a bad address")
        << "plain" << "127.0.0.256" << "-" << "-" << "-" << "Error!!! Not an IP address: 127.0.0.256"
        << "Error!!! Not a serial port: <folder>/plain (not a device)";
}

void TestRefusedLines::same_fault_same_refusal() {
    QFETCH(QString, serialPort);
    QFETCH(QString, address);
    QFETCH(QString, tcpPort);
    QFETCH(QString, token);
    QFETCH(QString, firmware);
    QFETCH(QString, reason);
    QFETCH(QString, serialReason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("bin") && QDir(dir.path()).mkpath("folder.sim"));
    QVERIFY(putFile(dir.filePath("sim48260.sim"), QByteArray(300, 0x5A)));
    QVERIFY(putFile(dir.filePath("bin/bank.bin"), QByteArray(256, 0x3C)));
    QVERIFY(putFile(dir.filePath("bin/bank2.bin"), QByteArray(256, 0x3C)));
    QVERIFY(putFile(dir.filePath("plain"), "not a port\n"));

    DevsimProcess sim; // on a pseudo-terminal and a loopback port: it counts whoever comes
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    auto part = [&dir](const QString &spoilt, const QString &good, bool inFolder = false) {
        return spoilt == "-" ? good : inFolder ? dir.filePath(spoilt) : spoilt;
    };
    const QString port = part(serialPort, sim.ptyPath(), true);
    const QString host = part(address, "127.0.0.1");
    const QString tcp = part(tcpPort, QString::number(sim.tcpPort()));
    const QStringList ops{"FW", part(token, "FR"), "PW", "PR"};
    const QString fw = part(firmware, dir.filePath("sim48260.sim"), true);
    const QString image = dir.filePath("bin/bank2.bin");
    QVERIFY(putFile(dir.filePath("plant.txt"), (host + ":" + tcp + "\n").toUtf8()));

    const Outcome serial =
        run(program("Ser_48260_Update"), QStringList{"--unattended", port} + ops + QStringList{fw, dir.filePath("bin") + "/"});
    const Outcome ethernet =
        run(program("TCP_48260_Update"), QStringList{"--unattended", host, tcp} + ops + QStringList{fw, image});
    const Outcome fleet =
        run(program("TCP_48260_Update"), QStringList{"--fleet", dir.filePath("plant.txt")} + ops + QStringList{fw, image});

    const QStringList devices{sim.ptyPath(), "127.0.0.1:" + QString::number(sim.tcpPort()), "127.0.0.1"};
    const struct {
        const char *name;
        const Outcome &outcome;
        QString expected;
    } entries[] = {{"serial", serial, serialReason.isEmpty() ? reason : serialReason},
                   {"Ethernet", ethernet, reason},
                   {"fleet", fleet, reason}};
    for (const auto &e : entries) {
        const QString said = QString("%1 said: %2").arg(e.name, e.outcome.err);
        QVERIFY2(e.outcome.code == 4, qPrintable(QString("exit %1; ").arg(e.outcome.code) + said));
        QVERIFY2(e.outcome.out.isEmpty(), qPrintable(e.outcome.out));
        QCOMPARE(reasons(e.outcome.err, dir.path(), devices), QStringList{e.expected});
    }
    QCOMPARE(sim.command("opens"), QString("opens 0"));
    QCOMPARE(sim.command("stats"), QString("stats frames 0 refused 0"));
    QCOMPARE(sim.stop(), 0);
}

// The configurator's two images are told apart by their content, whatever their file is called:
// each link takes its own and refuses the other's before it sends anything.
void TestRefusedLines::image_of_the_other_link_data() {
    QTest::addColumn<QString>("entry"); // serial, Ethernet or fleet
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("reason");
    QTest::newRow("serial: a bank2.bin named bank.bin")
        << "serial" << "bank2_sample.bin"
        << "Error!!! Configuration image <folder>/bin/bank.bin is a bank2.bin; over the serial port the device "
           "takes a bank.bin: nothing was written";
    QTest::newRow("Ethernet: a bank.bin")
        << "Ethernet" << "bank_sample.bin"
        << "Error!!! Configuration image <folder>/bin/bank2.bin is a bank.bin; over Ethernet the device takes a "
           "bank2.bin: nothing was written";
    QTest::newRow("fleet: a bank.bin")
        << "fleet" << "bank_sample.bin"
        << "Error!!! Configuration image <folder>/bin/bank2.bin is a bank.bin; over Ethernet the device takes a "
           "bank2.bin: nothing was written";
}

void TestRefusedLines::image_of_the_other_link() {
    QFETCH(QString, entry);
    QFETCH(QString, sample);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QFile image(QStringLiteral(SW_TEST_DATA "/") + sample);
    QVERIFY(image.open(QIODevice::ReadOnly));
    QVERIFY(QDir(dir.path()).mkpath("bin"));
    const QString imageFile = dir.filePath(entry == "serial" ? "bin/bank.bin" : "bin/bank2.bin");
    QVERIFY(putFile(imageFile, image.readAll()));
    QVERIFY(putFile(dir.filePath("fw.sim"), QByteArray(300, 0x5A)));

    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    const QString tcp = QString::number(sim.tcpPort());
    QVERIFY(putFile(dir.filePath("plant.txt"), ("127.0.0.1:" + tcp + "\n").toUtf8()));
    const QStringList ops{"FW", "FR", "PW", "PR", dir.filePath("fw.sim")};
    const Outcome o =
        entry == "serial"     ? run(program("Ser_48260_Update"),
                                    QStringList{"--unattended", sim.ptyPath()} + ops + QStringList{dir.filePath("bin/")})
        : entry == "Ethernet" ? run(program("TCP_48260_Update"),
                                    QStringList{"--unattended", "127.0.0.1", tcp} + ops + QStringList{imageFile})
                              : run(program("TCP_48260_Update"),
                                    QStringList{"--fleet", dir.filePath("plant.txt")} + ops + QStringList{imageFile});
    QVERIFY2(o.code == 4, qPrintable(QString("exit %1; %2").arg(o.code).arg(o.err)));
    QCOMPARE(reasons(o.err, dir.path(), {}), QStringList{reason});
    QCOMPARE(sim.command("opens"), QString("opens 0"));
    QCOMPARE(sim.command("stats"), QString("stats frames 0 refused 0"));
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestRefusedLines)
#include "tst_refused_lines.moc"
