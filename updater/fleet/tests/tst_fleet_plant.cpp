/*
 * Runs the updater program as a child process against simulated devices on loopback ports and
 * checks what its fleet mode and its single run leave behind: exit code, printed lines, report and
 * device contents. A test builds its lists, configurations and images in a temporary folder, and
 * starts the simulators before it writes the list, since the list needs their ports. The run's
 * result comes back as a Run, and the JSON report is taken apart by report, entries and results.
 * The simulators' counters are asked for while they still run, and their memory files are read
 * once they have stopped.
 */
#include "devsim/testing/devsim_process.h"
#include "updater/fleet/tests/plant_fixture.h"
#include "updater/link/testing/image_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace plant;

namespace {

// The folder comes from the environment, so the tests exercise whichever build the variable points
// to.
QString updater() {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("TCP_48260_Update");
}

using ser48260::testing::pattern;

// A code of -1 means the program did not end by itself in time, so a comparison with an expected
// exit code fails without a separate check.
struct Run {
    int code = -1;
    QString out, err;
};

// Blocks until the program ends. QProcess keeps draining both channels while it waits, so a long
// output cannot stall the child on a full pipe.
Run runUpdater(const QStringList &args, int timeoutMs = 60000) {
    QProcess p;
    p.start(updater(), args);
    Run run;
    // Both a timeout and a crash return the untouched Run, with code -1 and empty texts. After a
    // timeout the child is killed and waited for, so that p is not destroyed while its process
    // still runs.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.code = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Text that does not parse gives an empty object rather than a failure here, so the error shows in
// the first value a test compares.
QJsonObject report(const QString &path) {
    return QJsonDocument::fromJson(fileBytes(path)).object();
}

// A document without "entries" gives an empty list. Callers therefore compare the size or the
// results before they index into it.
QList<QJsonObject> entries(const QJsonObject &document) {
    QList<QJsonObject> all;
    for (const QJsonValue &v : document.value("entries").toArray())
        all << v.toObject();
    return all;
}

// Keeps the report's order, so one comparison checks the number of devices, their order and how
// each ended.
QStringList results(const QJsonObject &document) {
    QStringList all;
    for (const QJsonObject &e : entries(document))
        all << e.value("result").toString();
    return all;
}

// What follows the device's name and two blanks on standard output when all three phases were
// asked for and went well. The wave test cuts it before PROJECT, because it does not ask for that
// phase.
const QString ok = "INIT : OK  FIRMWARE : OK  PROJECT : OK";

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the rows for the slot named without that ending.
class TestFleetPlant : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void each_device_its_own_configuration();
    void one_address_for_two_devices_data();
    void one_address_for_two_devices();
    void list_faults_data();
    void list_faults();
    void folder_with_errors_fails_its_line_only();
    void waves_stop_at_a_silent_canary_and_resume();
    void resume_refused_data();
    void resume_refused();
    void single_run_json();
};

// Eight devices, each given its own folder or image by its line (relative and absolute, a blank
// in a name): each ends holding its own image, and no configuration folder gains a file.
void TestFleetPlant::each_device_its_own_configuration() {
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(QDir().mkpath(root + "/plant/images"));
    DevsimProcess sim;
    const QString memory = dir.filePath("memory");
    QVERIFY2(sim.start({"--tcp", "0", "--devices", "8", "--dump-program", memory}), qPrintable(sim.errorText()));
    // One port per simulated device, in the device order that the memory files' numbers follow
    // below.
    const QList<quint16> ports = sim.tcpPorts();

    QStringList lines, folders;
    QList<QByteArray> expected;
    for (int i = 0; i < 8; ++i) {
        const QString ip = QString("127.0.0.%1").arg(i + 1);
        // Devices 0 to 3 fall in "hall 0" and 4 to 7 in "hall 1", through the integer division by
        // 4.
        const QString folder = QString("%1/plant/hall %2/converter %3").arg(root).arg(i / 4).arg(i);
        // The CAN_ID differs too, 10 to 17, so an image sent to the wrong device shows up when the
        // memories are compared.
        QVERIFY(makeConfiguration(folder, ip, {{ParGen::CAN_ID, QString::number(10 + i)}}));
        // Built by the fixture before the run, as the reference for both kinds of line: those
        // where the updater starts from the folder and those that name a finished image.
        expected << builtImage(folder);
        QCOMPARE(expected.last().size(), 2560);
        QString config;
        if (i < 4) {
            folders << folder;
            config = i % 2 ? folder : QString("hall 0/converter %1").arg(i);
        } else {
            const QString image = QString("%1/plant/images/converter %2.bin").arg(root).arg(i);
            QVERIFY(putFile(image, expected.last()));
            config = i % 2 ? image : QString("images/converter %1.bin").arg(i);
        }
        // The configuration runs to the end of the line, since its name may hold blanks; two
        // blanks part it from the address here.
        lines << QString("127.0.0.1:%1  %2").arg(ports[i]).arg(config);
    }
    const QString list = root + "/plant/list.txt";
    QVERIFY(putFile(list, ("# a line each\n" + lines.join("\n") + "\n").toUtf8()));
    const QString firmware = dir.filePath("sim48260K.sim");
    QVERIFY(putFile(firmware, pattern(300, 1)));
    const QString unused = dir.filePath("bank2.bin"); // every line names its own
    QVERIFY(putFile(unused, pattern(256, 2)));
    const QString json = dir.filePath("plant.json");

    // The options --report and --fleet come in either order; another test gives them the other way
    // round.
    const Run run = runUpdater({"--report", json, "--fleet", list, "FW", "FR", "PW", "PR", firmware, unused});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.count(ok), 8);
    // Only the first keeps the address its line reaches.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(run.err.contains(QString("127.0.0.1:%1  warning: its new IP address 127.0.0.%2 is not the "
                                          "127.0.0.1 this line reaches: the device will move")
                                      .arg(ports[i])
                                      .arg(i + 1)),
                 i > 0);

    const QJsonObject doc = report(json);
    QCOMPARE(doc.value("schema").toString(), QString("sw48260-result"));
    QCOMPARE(doc.value("version").toInt(), 1);
    QCOMPARE(doc.value("command").toString(), QString("fleet"));
    QCOMPARE(doc.value("exitCode").toInt(), 0);
    QCOMPARE(doc.value("firmware").toObject().value("sha256").toString(), sha256(fileBytes(firmware)));
    QCOMPARE(doc.value("images").toArray().size(), 9);
    // The entries follow the list, whatever order the devices ended in, so index i stands for the
    // same device here and in ports and expected.
    const QList<QJsonObject> devices = entries(doc);
    QCOMPARE(devices.size(), 8);
    for (int i = 0; i < 8; ++i) {
        const QJsonObject &e = devices[i];
        QCOMPARE(e.value("result").toString(), QString("ok"));
        QCOMPARE(e.value("port").toInt(), int(ports[i]));
        QCOMPARE(e.value("line").toInt(), i + 2);
        QCOMPARE(e.value("source").toString(), QString(i < 4 ? "folder" : "image"));
        QCOMPARE(e.value("image").toObject().value("sha256").toString(), sha256(expected[i]));
        QCOMPARE(e.value("phases").toObject().value("project").toString(), QString("OK"));
    }

    // The simulator has to end before its memory files are read.
    QCOMPARE(sim.stop(), 0);
    // The files are numbered from 1, so device 0 is in "memory.1". The parameter image starts at
    // 0x24000, and 2560 is the size checked for each image above.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(fileBytes(memory + QString(".%1").arg(i + 1)).mid(0x24000, 2560), expected[i]);
    // Just the four folders named by a line are looked at. Hidden files are listed as well, so a
    // temporary file left by building the image would also fail this.
    for (const QString &folder : folders)
        QCOMPARE(QDir(folder + "/bin").entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestFleetPlant::one_address_for_two_devices_data() {
    QTest::addColumn<QStringList>("configs"); // per line: a folder's IP, "image IP", or "" for the command line's
    QTest::addColumn<QString>("reason");
    QTest::newRow("two folders") << QStringList{"10.0.0.5", "10.0.0.6", "10.0.0.5"}
                                 << "lines 1, 3: the images give 2 devices one IP address, 10.0.0.5";
    // The clash is found across the two kinds of configuration, so the address has to be taken
    // from the finished image as well as from the folder.
    QTest::newRow("a folder and an image") << QStringList{"10.0.0.7", "image 10.0.0.7"}
                                           << "lines 1, 2: the images give 2 devices one IP address, 10.0.0.7";
    // Lines without a configuration take the command line's image, which the test builds with
    // 192.168.0.20. Two such lines would thus give two devices that address.
    QTest::newRow("the command line's image for two")
        << QStringList{"", "10.0.0.9", ""} << "lines 1, 3: the images give 2 devices one IP address, 192.168.0.20";
}

// One IP address for two converters is refused before any is contacted.
void TestFleetPlant::one_address_for_two_devices() {
    QFETCH(QStringList, configs);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    DevsimProcess sim;
    // One simulated device for each line, so that every address listed could be reached and the
    // zero count at the end means that none was tried.
    QVERIFY2(sim.start({"--tcp", "0", "--devices", QString::number(configs.size())}), qPrintable(sim.errorText()));
    QStringList lines;
    for (int i = 0; i < configs.size(); ++i) {
        QString line = QString("127.0.0.1:%1").arg(sim.tcpPorts()[i]);
        const QString folder = dir.filePath(QString("c%1").arg(i));
        if (configs[i].startsWith("image ")) {
            QVERIFY(makeConfiguration(folder, configs[i].mid(6)));
            // The image lies beside its folder, c1.bin next to c1, and the line names it relative
            // to the list, which is in the same directory.
            QVERIFY(putFile(folder + ".bin", builtImage(folder)));
            line += " c" + QString::number(i) + ".bin";
        } else if (!configs[i].isEmpty()) {
            QVERIFY(makeConfiguration(folder, configs[i]));
            line += " c" + QString::number(i);
        }
        // With an empty entry the line stays a bare address and port, which leaves it to the
        // command line's image.
        lines << line;
    }
    QVERIFY(putFile(dir.filePath("list"), lines.join("\n").toUtf8()));
    // Made for every row, though only the last has lines that fall back on it.
    QVERIFY(makeConfiguration(dir.filePath("common"), "192.168.0.20"));
    QVERIFY(putFile(dir.filePath("bank2.bin"), builtImage(dir.filePath("common"))));
    QVERIFY(putFile(dir.filePath("fw.sim"), pattern(300, 1)));

    const Run run = runUpdater({"--fleet", dir.filePath("list"), "FW", "FR", "PW", "PR", dir.filePath("fw.sim"),
                                dir.filePath("bank2.bin")});
    // Exit code 4 goes with a run refused as a whole, and standard output stays empty because no
    // device has a result to print.
    QCOMPARE(run.code, 4);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    // Asked before the simulator stops. A single frame sent to any of its devices would change the
    // count.
    QCOMPARE(sim.command("stats"), QString("stats frames 0 refused 0"));
    QCOMPARE(sim.stop(), 0);
}

void TestFleetPlant::list_faults_data() {
    QTest::addColumn<QString>("list"); // %1, %2: two ports
    QTest::addColumn<QStringList>("reasons");
    // The reason is matched in two pieces because the path of the temporary folder, different in
    // each run, stands between them.
    QTest::newRow("a configuration that does not exist")
        << "127.0.0.1:%1\n127.0.0.1:%2 gone\n" << QStringList{"line 2: the configuration", "gone does not exist"};
    QTest::newRow("a folder of the other generation")
        << "127.0.0.1:%1 older\n" << QStringList{"line 1: the configuration", "takes a bank.bin"};
    QTest::newRow("an image of the other generation")
        << "127.0.0.1:%1 good\n127.0.0.1:%2 older.bin\n" << QStringList{"is a bank.bin", "line 2)"};
    // The folder exists but is empty, which gets another message than one that does not exist.
    QTest::newRow("a folder that is no configuration")
        << "127.0.0.1:%1 empty\n" << QStringList{"line 1: ", "empty is not a configuration folder"};
    QTest::newRow("each fault named")
        << "127.0.0.1:%1 gone\n# spare\n127.0.0.1:x\n127.0.0.1:%1\n"
        << QStringList{"line 1: the configuration", "Not a TCP port: x\n", "list, line 3: 127.0.0.1:x)",
                       "line 4: 127.0.0.1:%1 is listed already on line 1"};
}

// What the list gets wrong stops the run before any device is contacted, naming the line.
void TestFleetPlant::list_faults() {
    QFETCH(QString, list);
    QFETCH(QStringList, reasons);
    QTemporaryDir dir;
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--devices", "2"}), qPrintable(sim.errorText()));
    const QString a = QString::number(sim.tcpPorts()[0]), b = QString::number(sim.tcpPorts()[1]);
    QVERIFY(makeConfiguration(dir.filePath("good"), "10.0.0.1"));
    // Device_Type 0 makes this a folder of the other generation, which does not go with the
    // bank2.bin on the command line; older.bin below is its finished image.
    QVERIFY(makeConfiguration(dir.filePath("older"), "10.0.0.2", {{ParGen::Device_Type, "0"}}));
    QVERIFY(putFile(dir.filePath("older.bin"), builtImage(dir.filePath("older"), true)));
    QVERIFY(QDir().mkpath(dir.filePath("empty")));
    // Filled in with replace() because some rows have no %2, which arg() would complain about. The
    // ports are plain digits, so the first replacement cannot create a new mark.
    QVERIFY(putFile(dir.filePath("list"), list.replace("%1", a).replace("%2", b).toUtf8()));
    QVERIFY(putFile(dir.filePath("fw.sim"), pattern(300, 1)));
    QVERIFY(putFile(dir.filePath("bank2.bin"), pattern(256, 2)));

    const Run run = runUpdater({"--fleet", dir.filePath("list"), "FW", "FR", "PW", "PR", dir.filePath("fw.sim"),
                                dir.filePath("bank2.bin")});
    QCOMPARE(run.code, 4);
    QCOMPARE(run.out, QString());
    // Each reason is a copy because replace() changes the string in place.
    for (QString reason : reasons)
        QVERIFY2(run.err.contains(reason.replace("%1", a)), qPrintable(reason + "\n" + run.err));
    QCOMPARE(sim.command("stats"), QString("stats frames 0 refused 0"));
    QCOMPARE(sim.stop(), 0);
}

// A folder the check refuses keeps its device untouched and says why on its line; a folder with
// warnings only is written, its warnings on its device's lines.
void TestFleetPlant::folder_with_errors_fails_its_line_only() {
    QTemporaryDir dir;
    // Two simulators rather than one with two devices, so the connections to the refused device
    // can be counted apart from the other's.
    DevsimProcess refused, written;
    QVERIFY2(refused.start({"--tcp", "0"}), qPrintable(refused.errorText()));
    QVERIFY2(written.start({"--tcp", "0"}), qPrintable(written.errorText()));
    // A CAN_ID of 300 counts as an error and stops the device; the CAN_BR of 9 below draws just a
    // warning.
    QVERIFY(makeConfiguration(dir.filePath("bad"), "10.0.0.1", {{ParGen::CAN_ID, "300"}}));
    // The address is the one its line reaches, so no warning about a move joins the one about
    // CAN_BR.
    QVERIFY(makeConfiguration(dir.filePath("odd"), "127.0.0.1", {{ParGen::CAN_BR, "9"}}));
    const QString bad = QString("127.0.0.1:%1").arg(refused.tcpPort());
    const QString odd = QString("127.0.0.1:%1").arg(written.tcpPort());
    QVERIFY(putFile(dir.filePath("list"), (bad + " bad\n" + odd + " odd\n").toUtf8()));
    QVERIFY(putFile(dir.filePath("fw.sim"), pattern(300, 1)));
    QVERIFY(putFile(dir.filePath("bank2.bin"), pattern(256, 2)));
    const QString json = dir.filePath("r.json");

    const Run run = runUpdater({"--fleet", dir.filePath("list"), "--report", json, "NO", "NO", "PW", "PR",
                                dir.filePath("fw.sim"), dir.filePath("bank2.bin")});
    // Code 6 says that some device did not end well although the fleet ran. The refused device's
    // own entry carries 4, the code of a refusal.
    QCOMPARE(run.code, 6);
    // The multiline option lets ^ match at any line's start, so the order of the two lines does
    // not matter. The address is escaped because its dots would match any character.
    QVERIFY2(run.out.contains(QRegularExpression("^" + QRegularExpression::escape(bad) +
                                                 "  CONFIG : Error  ParGen\\.xml: CAN_ID: error: ",
                                                 QRegularExpression::MultilineOption)),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(odd + "  INIT : OK  FIRMWARE : Not Used  PROJECT : OK"), qPrintable(run.out));
    QVERIFY2(run.err.contains(QRegularExpression(QRegularExpression::escape(odd) + "  ParGen\\.xml: CAN_BR: warning: ")),
             qPrintable(run.err));
    // No connection at all, which asks more than no frame: the folder has to be checked before the
    // link is opened.
    QCOMPARE(refused.command("opens"), QString("opens 0"));
    const QList<QJsonObject> devices = entries(report(json));
    // Also makes sure there are two entries before devices[0] and devices[1] are used below.
    QCOMPARE(results(report(json)), QStringList({"refused", "ok"}));
    QVERIFY(devices[0].value("errors").toArray().first().toString().contains("CAN_ID: error"));
    QCOMPARE(devices[0].value("exitCode").toInt(), 4);
    QVERIFY(devices[1].value("warnings").toArray().first().toString().contains("CAN_BR: warning"));
    QCOMPARE(refused.stop(), 0);
    QCOMPARE(written.stop(), 0);
}

// The canary does not answer: no second wave, the others named "not started". Once it answers,
// a resume updates the devices that did not end well; a resume of that report contacts nobody.
void TestFleetPlant::waves_stop_at_a_silent_canary_and_resume() {
    QTemporaryDir dir;
    DevsimProcess canary, others;
    // Silent from the first frame on: the connection opens but nothing is answered.
    QVERIFY2(canary.start({"--tcp", "0", "--silent-from", "1"}), qPrintable(canary.errorText()));
    QVERIFY2(others.start({"--tcp", "0", "--devices", "3"}), qPrintable(others.errorText()));
    // Kept because a second simulator takes over this port later; the list and the first report
    // know the device by it.
    const quint16 canaryPort = canary.tcpPort();
    // The canary stands first in the list, which puts it alone in a first wave of one device.
    QStringList names{QString("127.0.0.1:%1").arg(canaryPort)};
    for (const quint16 port : others.tcpPorts())
        names << QString("127.0.0.1:%1").arg(port);
    QVERIFY(putFile(dir.filePath("list"), names.join("\n").toUtf8()));
    QVERIFY(putFile(dir.filePath("fw.sim"), pattern(300, 1)));
    QVERIFY(putFile(dir.filePath("bank2.bin"), pattern(256, 2)));
    // All three runs share these arguments. A resume refuses a report made with another firmware
    // image, so the firmware file must stay the same between them.
    const QStringList images{"FW", "FR", "NO", "NO", dir.filePath("fw.sim"), dir.filePath("bank2.bin")};
    const QString first = dir.filePath("first.json"), second = dir.filePath("second.json"),
                  third = dir.filePath("third.csv");

    Run run = runUpdater(QStringList{"--fleet", dir.filePath("list"), "--waves", "1,10%,100%", "--report", first} +
                         images);
    QCOMPARE(run.code, 6);
    // Here the order is fixed: the canary's result comes first, then the devices never started, as
    // they stand in the list.
    QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts),
             QStringList({names[0] + "  INIT : Device Not Found  FIRMWARE : Waiting...  PROJECT : Not Used",
                          names[1] + "  not started", names[2] + "  not started", names[3] + "  not started"}));
    QVERIFY2(run.err.contains("Wave 1: 1 device\n") && !run.err.contains("Wave 2"), qPrintable(run.err));
    // The option is not given, so this is the default: a single failure ends the run after its
    // wave.
    QVERIFY2(run.err.contains("Wave 1 ended with 1 failed, more than --max-failures 0 allows"), qPrintable(run.err));
    QCOMPARE(others.command("stats"), QString("stats frames 0 refused 0"));
    QJsonObject doc = report(first);
    QCOMPARE(results(doc), QStringList({"failed", "not started", "not started", "not started"}));
    QVERIFY(doc.value("stoppedByFailures").toBool());
    // Three waves were asked for, but the report holds just the one that began.
    QCOMPARE(doc.value("waves").toArray().size(), 1);
    // The key has to be there with a null: for a missing key value() gives an undefined value, and
    // isNull() is false for that. A device never started thus has no code that could pass for 0.
    QVERIFY(entries(doc)[1].value("exitCode").isNull());

    // The silent simulator must let go of the port before the answering one can listen on it.
    QCOMPARE(canary.stop(), 0);
    DevsimProcess answering;
    QVERIFY2(answering.start({"--tcp", QString::number(canaryPort)}), qPrintable(answering.errorText()));
    run = runUpdater(QStringList{"--fleet", dir.filePath("list"), "--waves", "1,100%", "--resume", first,
                                 "--report", second} +
                     images);
    // Nobody ended well in the first report, so all four are updated, one and then the remaining
    // three.
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.count(ok.left(ok.indexOf("  PROJECT"))), 4);
    QVERIFY2(run.err.contains("Wave 1: 1 device\n") && run.err.contains("Wave 2: 3 devices\n"), qPrintable(run.err));
    doc = report(second);
    QCOMPARE(results(doc), QStringList({"ok", "ok", "ok", "ok"}));
    QCOMPARE(doc.value("resumed").toString(), QDir::toNativeSeparators(first));

    // The counts are taken before the last run and must be the same after it; the check below
    // makes sure they are not simply zero.
    const QString answered = answering.command("stats"), othersAnswered = others.command("stats");
    QVERIFY(othersAnswered != QString("stats frames 0 refused 0"));
    // The same option writes a table when the report's name ends in .csv, where the .json names
    // above gave a document.
    run = runUpdater(QStringList{"--fleet", dir.filePath("list"), "--resume", second, "--report", third} + images);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.count("  ended well before: INIT : OK  FIRMWARE : OK"), 4);
    QCOMPARE(answering.command("stats"), answered);
    QCOMPARE(others.command("stats"), othersAnswered);
    const QStringList rows = QString::fromUtf8(fileBytes(third)).split("\r\n", Qt::SkipEmptyParts);
    // The heading and four devices. Though none was contacted, each still has its row, with the
    // outcome taken over from the second report.
    QCOMPARE(rows.size(), 5);
    QVERIFY2(rows[1].startsWith(names[0] + ",OK,OK,Not Used,0,"), qPrintable(rows[1]));
    // The row ends in an empty field after the firmware's hash: the parameter image was not asked
    // for, so no hash is given for it.
    QVERIFY2(rows[1].endsWith(sha256(fileBytes(dir.filePath("fw.sim"))) + ","), qPrintable(rows[1]));
    QCOMPARE(answering.stop(), 0);
    QCOMPARE(others.stop(), 0);
}

void TestFleetPlant::resume_refused_data() {
    QTest::addColumn<QByteArray>("report"); // %F: the firmware's SHA-256, %1: the device
    QTest::addColumn<QString>("reason");
    // Names the very device in the list, so each row below is refused for its own fault alone.
    const QByteArray entry = R"({"kind": "device", "device": "127.0.0.1:%1", "result": "ok", "image": null})";
    // Wraps the entries in a heading that fits this program. With "%F" and the single entry it
    // would match the run, and the rows depart from that in one point each.
    auto ours = [&](const QByteArray &firmware, const QByteArray &entries) {
        return R"({"schema": "sw48260-result", "version": 1, "program": "TCP_48260_Update", "command": "fleet",
                   "firmware": {"sha256": ")" + firmware + R"("}, "entries": [)" + entries + "]}";
    };
    QTest::newRow("not JSON") << QByteArray("device,init\r\n") << "is not a JSON report of TCP_48260_Update --fleet";
    // The schema and version are right; the program and the command are what give it away.
    QTest::newRow("another program's document")
        << QByteArray(R"({"schema": "sw48260-result", "version": 1, "program": "SW48260", "command": "check"})")
        << "is not a JSON report";
    QTest::newRow("a later schema") << ours("%F", entry).replace("\"version\": 1", "\"version\": 2")
                                    << "is not a JSON report";
    QTest::newRow("another list") << ours("%F", entry + ", " + QByteArray(entry).replace("%1", "9"))
                                  << "is the report of another list";
    QTest::newRow("another firmware") << ours("00ff", entry) << "was made with another firmware image";
}

// A report that cannot say what the devices hold is refused before any contact.
void TestFleetPlant::resume_refused() {
    QFETCH(QByteArray, report);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    QVERIFY(putFile(dir.filePath("fw.sim"), pattern(300, 1)));
    QVERIFY(putFile(dir.filePath("list"), QString("127.0.0.1:%1\n").arg(sim.tcpPort()).toUtf8()));
    // The real hash goes in for %F, so the firmware fits in every row but the one that spells out
    // another. Rows without marks pass through unchanged.
    QVERIFY(putFile(dir.filePath("old.json"), report.replace("%F", sha256(fileBytes(dir.filePath("fw.sim"))).toLatin1())
                                                  .replace("%1", QByteArray::number(sim.tcpPort()))));
    // The parameter phases are off, so the firmware file can fill the last place on the command
    // line.
    const Run run = runUpdater({"--fleet", dir.filePath("list"), "--resume", dir.filePath("old.json"), "FW", "FR",
                                "NO", "NO", dir.filePath("fw.sim"), dir.filePath("fw.sim")});
    QCOMPARE(run.code, 4);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(sim.command("opens"), QString("opens 0"));
    QCOMPARE(sim.stop(), 0);
}

// The single run's --json: one document in place of the three lines, the images by SHA-256.
void TestFleetPlant::single_run_json() {
    QTemporaryDir dir;
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    QVERIFY(putFile(dir.filePath("fw.sim"), pattern(300, 1)));
    QVERIFY(putFile(dir.filePath("bank2.bin"), pattern(256, 2)));
    QProcess p;
    p.start(updater(), {"--json", "127.0.0.1", QString::number(sim.tcpPort()), "FW", "FR", "PW", "PR",
                        dir.filePath("fw.sim"), dir.filePath("bank2.bin")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QJsonParseError error;
    // The whole of standard output goes to the parser. Text after the document counts as a parse
    // error, so any line printed beside it fails the next check.
    const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.value("schema").toString(), QString("sw48260-result"));
    QCOMPARE(doc.value("command").toString(), QString("update"));
    QCOMPARE(doc.value("program").toString(), QString("TCP_48260_Update"));
    QCOMPARE(doc.value("outcome").toString(), QString("updated"));
    QCOMPARE(doc.value("image").toObject().value("sha256").toString(), sha256(pattern(256, 2)));
    // The entries' texts are the three lines a run without --json prints, in the same order.
    QStringList lines;
    for (const QJsonObject &e : entries(doc))
        lines << e.value("text").toString();
    QCOMPARE(lines, QStringList({"INIT : OK", "FIRMWARE : OK", "PROJECT : OK"}));
    QCOMPARE(sim.stop(), 0);
}

// Gives this file a main of its own without a GUI, so it needs no display. The moc output is
// included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFleetPlant)
#include "tst_fleet_plant.moc"
