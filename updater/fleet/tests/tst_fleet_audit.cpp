/*
 * Runs the updater programs as child processes against simulated devices and checks what --audit
 * prints, reports and returns. Each test builds configurations with the plant helpers and, where
 * devices are to be read, brings the simulators to a known state, by a real update or by loading
 * their memory. It then audits them and asks the simulators for their own counts, so that "nothing
 * written" rests on what arrived at the device and not on the program's word. The programs are
 * taken from the folder named by SW48260_BIN_DIR.
 */
#include "devsim/testing/devsim_process.h"
#include "updater/fleet/tests/plant_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace plant;

namespace {

QString program(const char *name) {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(QLatin1String(name));
}

// The code stays -1, with both texts empty, when the program did not start, crashed or hung, so
// such a run cannot pass for an expected 0, 4 or 6.
struct Run {
    int code = -1;
    QString out, err;
};

Run run(const char *name, const QStringList &args) {
    QProcess p;
    p.start(program(name), args);
    Run r;
    // A program still running after 60 seconds is killed and waited for, so that a hang fails one
    // test instead of stopping them all.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// One simulator a device, so that each counts the frames its own host sent.
using Devices = std::vector<std::unique_ptr<DevsimProcess>>;

// One entry for each simulator, in the order of `devices`. The tests compare the whole list before
// and after an audit, so a single write to any device shows.
QStringList writesAndErases(Devices &devices) {
    QStringList counts;
    for (const auto &sim : devices)
        counts << sim->command("frames").section(' ', 3); // "write N erase M"
    return counts;
}

// The device's memory holding `image` in its configuration range, for --load-program.
QByteArray memoryWith(const QByteArray &image) {
    // The 0x24000 (147456) bytes of 0xFF in front put the first byte of the image at offset
    // 0x24000.
    return QByteArray(0x24000, char(0xFF)) + image;
}

} // namespace

// Each test makes its own temporary folder and simulators, so none depends on what another left
// behind. single_device() runs once for each row of single_device_data().
class TestFleetAudit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void audit_after_a_plant_was_written();
    void a_line_without_an_image_to_audit_against();
    void single_device_data();
    void single_device();
};

// Eight devices written with their own configurations (folders and images, relative and
// absolute), then audited: all the same; one device changed since is named with its field, and
// no audit sends a write or an erase.
void TestFleetAudit::audit_after_a_plant_was_written() {
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(QDir().mkpath(root + "/plant/images"));
    Devices devices;
    QStringList lines;
    for (int i = 0; i < 8; ++i) {
        devices.push_back(std::make_unique<DevsimProcess>());
        QVERIFY2(devices.back()->start({"--tcp", "0"}), qPrintable(devices.back()->errorText()));
        // Device 5 gets "hall 1/converter 5": the blanks in both names also check that a CONFIG is
        // read to the end of its line.
        const QString folder = QString("%1/plant/hall %2/converter %3").arg(root).arg(i / 4).arg(i);
        QVERIFY(makeConfiguration(folder, QString("127.0.0.%1").arg(i + 1), {{ParGen::CAN_ID, QString::number(10 + i)}}));
        QString config;
        if (i < 4) {
            // Devices 0 to 3 name a folder and 4 to 7 an image file; in both halves the even ones
            // are relative to the list's folder and the odd ones absolute.
            config = i % 2 ? folder : QString("hall 0/converter %1").arg(i);
        } else {
            const QString image = QString("%1/plant/images/converter %2.bin").arg(root).arg(i);
            QVERIFY(putFile(image, builtImage(folder)));
            config = i % 2 ? image : QString("images/converter %1.bin").arg(i);
        }
        lines << QString("127.0.0.1:%1 %2").arg(devices.back()->tcpPort()).arg(config);
    }
    const QString list = root + "/plant/list.txt";
    QVERIFY(putFile(list, lines.join("\n").toUtf8()));
    const QString name4 = QString("127.0.0.1:%1").arg(devices[4]->tcpPort());

    const QString unused = root + "/bank2.bin"; // every line names its own
    QVERIFY(putFile(unused, QByteArray(256, 0x3C)));
    // NO NO leaves the firmware alone, so the run has to succeed although no fw.sim was ever made.
    const Run written = run("TCP_48260_Update", {"--fleet", list, "NO", "NO", "PW", "PR", "fw.sim", unused});
    QVERIFY2(written.code == 0, qPrintable(written.out + written.err));
    const QStringList afterWrite = writesAndErases(devices);
    // Each device must have taken at least one write; with counts of zero, the unchanged counts
    // after the audit would prove little.
    for (const QString &counts : afterWrite)
        QVERIFY2(counts.startsWith("write ") && !counts.startsWith("write 0 "), qPrintable(counts));

    const QString json = root + "/audit.json";
    const Run same = run("TCP_48260_Update", {"--fleet", list, "--audit", "--report", json});
    QCOMPARE(same.code, 0);
    // The pattern is anchored to whole lines, so a device with anything after "same" is not
    // counted.
    QCOMPARE(same.out.count(QRegularExpression("^127\\.0\\.0\\.1:\\d+  same$", QRegularExpression::MultilineOption)), 8);
    QVERIFY2(!same.err.contains("will move"), qPrintable(same.err)); // nothing moves in an audit
    QCOMPARE(writesAndErases(devices), afterWrite);
    const QJsonObject doc = QJsonDocument::fromJson(fileBytes(json)).object();
    QCOMPARE(doc.value("audit").toBool(), true);
    QCOMPARE(doc.value("outcome").toString(), QString("same"));
    for (const QJsonValue &e : doc.value("entries").toArray())
        QCOMPARE(e.toObject().value("audit").toObject().value("result").toString(), QString("same"));

    // Device 4 gets another node ID behind the fleet's back.
    const QString other = root + "/other";
    // The address is the one device 4 has already, which leaves the node ID as the only difference
    // to be found.
    QVERIFY(makeConfiguration(other, "127.0.0.5", {{ParGen::CAN_ID, "99"}}));
    QVERIFY(putFile(other + "/bank2.bin", builtImage(other)));
    QCOMPARE(run("TCP_48260_Update", {"--unattended", "127.0.0.1", QString::number(devices[4]->tcpPort()), "NO", "NO",
                                       "PW", "PR", "unused", other + "/bank2.bin"})
                 .code,
             0);
    // Counted afresh, because the single update just now wrote to device 4 itself.
    const QStringList afterChange = writesAndErases(devices);

    const QString csv = root + "/audit.csv";
    const Run changed = run("TCP_48260_Update", {"--fleet", list, "--audit", "--report", csv});
    QCOMPARE(changed.code, 6);
    // The list's image comes first and the device's content second: 14 is 10 + 4 from the loop
    // above, 99 the ID written since.
    QVERIFY2(changed.out.contains(name4 + "  differs: CAN_ID: 14 -> 99 (Device ID)\n"), qPrintable(changed.out));
    QCOMPARE(changed.out.count("  same\n"), 7);
    QCOMPARE(writesAndErases(devices), afterChange);
    // Rows end in CR LF, so splitting at the line feed leaves the CR that the checks expect. Row 0
    // is the header, which makes row 5 device 4.
    const QList<QByteArray> rows = fileBytes(csv).split('\n');
    QVERIFY2(rows.value(0).endsWith("image sha256,audit\r"), rows.value(0).constData());
    QVERIFY2(rows.value(5).startsWith(name4.toUtf8() + ",OK,Not Used,OK,6,") &&
                 rows.value(5).endsWith(",CAN_ID: 14 -> 99 (Device ID)\r"),
             rows.value(5).constData());
    for (auto &sim : devices)
        QCOMPARE(sim->stop(), 0);
}

// A line that names no configuration, with no IMAGE on the command line, has nothing to be
// compared with: refused before any device is contacted.
void TestFleetAudit::a_line_without_an_image_to_audit_against() {
    QTemporaryDir dir;
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--devices", "2"}), qPrintable(sim.errorText()));
    QVERIFY(makeConfiguration(dir.filePath("c"), "127.0.0.1"));
    const QString list = dir.filePath("list");
    QVERIFY(putFile(list, QString("127.0.0.1:%1 c\n127.0.0.1:%2\n").arg(sim.tcpPorts()[0]).arg(sim.tcpPorts()[1]).toUtf8()));
    const Run r = run("TCP_48260_Update", {"--fleet", list, "--audit"});
    QCOMPARE(r.code, 4);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(list + ", line 2: no CONFIG to audit the device against"), qPrintable(r.err));
    // No frame on either port: the device of the valid first line was not contacted.
    QCOMPARE(sim.command("stats"), QString("stats frames 0 refused 0"));
}

void TestFleetAudit::single_device_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("changed"); // the device holds another configuration than the image
    QTest::addColumn<bool>("json");
    QTest::newRow("Ethernet, the same") << false << false << false;
    QTest::newRow("Ethernet, another node ID") << false << true << false;
    // The JSON branch of the test expects a difference, so a JSON row needs `changed` set.
    QTest::newRow("Ethernet, JSON") << false << true << true;
    QTest::newRow("serial, the same") << true << false << false;
    QTest::newRow("serial, another node ID") << true << true << false;
}

// One device read over its link and compared with the image given: its statuses, each
// difference and the verdict, and nothing written.
void TestFleetAudit::single_device() {
    QFETCH(bool, serial);
    QFETCH(bool, changed);
    QFETCH(bool, json);
    QTemporaryDir dir;
    // "should" is what the audit compares against and "holds" what the simulated device has in
    // memory; they differ in the node ID alone, 12 against 37, and only when `changed` is set.
    QVERIFY(makeConfiguration(dir.filePath("should"), "127.0.0.1", {{ParGen::CAN_ID, "12"}}));
    QVERIFY(makeConfiguration(dir.filePath("holds"), "127.0.0.1", {{ParGen::CAN_ID, changed ? "37" : "12"}}));
    // A serial row puts the older image in bank.bin and in the device's memory. The Ethernet rows
    // do not use this file: they are given bank2.bin by its path.
    QVERIFY(putFile(dir.filePath("should/bin/bank.bin"), builtImage(dir.filePath("should"), serial)));
    QVERIFY(putFile(dir.filePath("should/bin/bank2.bin"), builtImage(dir.filePath("should"), false)));
    QVERIFY(putFile(dir.filePath("memory"), memoryWith(builtImage(dir.filePath("holds"), serial))));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--load-program", dir.filePath("memory")}), qPrintable(sim.errorText()));

    QStringList args{"--audit"};
    if (json)
        args.prepend("--json");
    // The serial program is given the bin folder, the Ethernet one an address, a port and the
    // image file itself.
    if (serial)
        args << sim.ptyPath() << dir.filePath("should/bin");
    else
        args << "127.0.0.1" << QString::number(sim.tcpPort()) << dir.filePath("should/bin/bank2.bin");
    const Run r = run(serial ? "Ser_48260_Update" : "TCP_48260_Update", args);
    QCOMPARE(r.code, changed ? 6 : 0);
    QCOMPARE(sim.command("frames").section(' ', 3), QString("write 0 erase 0"));
    if (json) {
        const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(doc.value("command").toString(), QString("audit"));
        QCOMPARE(doc.value("outcome").toString(), QString("different"));
        QCOMPARE(doc.value("exitCode").toInt(), 6);
        QStringList texts;
        for (const QJsonValue &e : doc.value("entries").toArray())
            texts << e.toObject().value("text").toString();
        // The verdict has to be the last entry, after the differences it counts.
        QVERIFY2(texts.contains("CAN_ID: 12 -> 37 (Device ID)") && texts.last() == "1 difference",
                 qPrintable(texts.join(" | ")));
        // The plain text checked below is not printed in JSON mode.
        return;
    }
    const QString verdict = changed ? "CAN_ID: 12 -> 37 (Device ID)\nAUDIT : 1 difference\n" : "AUDIT : same\n";
    QCOMPARE(r.out, "INIT : OK\nFIRMWARE : Not Used\nPROJECT : OK\n" + verdict);
}

QTEST_GUILESS_MAIN(TestFleetAudit)
#include "tst_fleet_audit.moc"
