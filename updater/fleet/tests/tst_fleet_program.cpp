/*
 * Runs the updater's fleet mode as a child process, with one pair of images for the whole list,
 * and checks what happens when devices fail, input is refused, the run is cancelled or killed, or
 * the disk is full. Images supplies a temporary folder with the two image files; simulators on
 * loopback ports play the devices. A test starts its simulators, writes their ports into a list,
 * runs the program and then compares exit code, output, report, logs and the simulators' counters.
 * Many tests also list folders afterwards, because read-back files and half-written reports must
 * not stay behind.
 */
#include "common/testing/full_disk.h"
#include "devsim/testing/devsim_process.h"
#include "updater/sequence/testing/fifo_guard.h"
#include "updater/sequence/testing/image_fault.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

QString updater() {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("TCP_48260_Update");
}

// A repeatable byte sequence: seed 1 starts 14, 21, 28 and seed 2 starts 27, 34, 41, so the
// firmware and the parameter image cannot be taken for each other. It repeats every 256 bytes.
QByteArray pattern(int n, int seed) {
    // The bytes may start uninitialized because the loop sets each of them.
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + seed * 13 + 1) & 0xFF);
    return b;
}

// Replaces what the file held. The flush brings a write error out here, where the caller's check
// sees it, instead of losing it when the file closes.
bool putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

// A file that cannot be opened reads as empty, so comparing it with known contents fails as it
// should.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A loopback port where nothing listens: taken, then let go.
quint16 closedPort() {
    QTcpServer server;
    // Gives 0 when no port could be had, which the callers check. The server closes as it goes out
    // of scope, and that frees the port.
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// The updater keeps a .b79 file beside the images while it reads a device back. The tests count
// them to know that a read-back is under way, and expect none once the run has ended by itself.
QStringList readbacks(const QString &folder) {
    return QDir(folder).entryList({"*.b79"}, QDir::Files);
}

// Images in a folder whose name has blanks, quotes and non-ASCII, like a plant's shares do.
struct Images {
    // Has to stay the first member: the paths below are initialized from it, in the order of
    // declaration.
    QTemporaryDir dir;
    QString folder = dir.filePath("plant 'A' \"hall\" ü");
    QString firmware = folder + "/sim48260K.sim";
    QString parameters = folder + "/bank2.bin";
    // The firmware's size is the caller's choice because it decides how long a device stays busy;
    // the parameter image is 256 bytes throughout.
    bool make(int firmwareSize) {
        return QDir().mkpath(folder) && putFile(firmware, pattern(firmwareSize, 1)) &&
               putFile(parameters, pattern(256, 2));
    }
    // For lists, reports and logs: they lie beside the image folder, not in it, and so stay apart
    // from the read-back files.
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace

// Every test makes its own folder and simulators, so none depends on another having run.
class TestFleetProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mixed_fleet();
    void refused_lines_data();
    void refused_lines();
    void unfit_images_data();
    void unfit_images();
    void image_gone_midway_spares_the_devices_after_it();
    void cancelled_fleet();
    void killed_fleet_leaves_only_the_older_report();
    void one_log_per_device();
    void report_on_a_full_disk();
};

// Three good devices, one that spoils its read-back and an address where nothing listens: each
// gets its own line and row, the good ones hold the images, and the run says some failed.
void TestFleetProgram::mixed_fleet() {
    Images images;
    QVERIFY(images.make(300));
    DevsimProcess good;
    const QString memory = images.path("memory");
    QVERIFY2(good.start({"--tcp", "0", "--devices", "3", "--dump-program", memory}),
             qPrintable(good.errorText()));
    DevsimProcess faulty;
    // Frames 1 to 3 write the firmware; the read-back's first five replies are spoiled, so its
    // first block fails as often as the link allows.
    QVERIFY2(faulty.start({"--tcp", "0", "--bad-checksum", "4,5,6,7,8"}), qPrintable(faulty.errorText()));
    // The fourth device's address, where a connection is refused at once.
    const quint16 dead = closedPort();
    QVERIFY(dead != 0);

    const QList<quint16> ports = good.tcpPorts();
    // The two failing devices stand between the good ones, so the good ones after them show that a
    // failure does not end the run.
    const QStringList names{QString("127.0.0.1:%1").arg(ports[0]),
                            QString("127.0.0.1:%1").arg(faulty.tcpPort()),
                            QString("127.0.0.1:%1").arg(ports[1]), QString("127.0.0.1:%1").arg(dead),
                            QString("127.0.0.1:%1").arg(ports[2])};
    const QString list = images.path("plant list.txt");
    // A heading and an empty line come first, and neither may count as a device.
    QVERIFY(putFile(list, ("# hall 2\n\n" + names.join("\n") + "\n").toUtf8()));
    const QString report = images.path("report ü.csv");

    QProcess p;
    p.start(updater(), {"--report", report, "--fleet", list, "FW", "FR", "PW", "PR", images.firmware,
                        images.parameters});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 6);

    const QString ok = "INIT : OK  FIRMWARE : OK  PROJECT : OK";
    // A phase not reached stays at "Waiting...": the spoiled read-back holds up PROJECT, and a
    // device not found holds up both later phases.
    const QStringList expected{names[0] + "  " + ok,
                               names[1] + "  INIT : OK  FIRMWARE : Error  PROJECT : Waiting...",
                               names[2] + "  " + ok,
                               names[3] + "  INIT : Device Not Found  FIRMWARE : Waiting...  "
                                          "PROJECT : Waiting...",
                               names[4] + "  " + ok};
    QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // In the order the devices ended, which is not the list's.
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()), QSet<QString>(expected.begin(), expected.end()));
    // The sets above would hide a line printed twice, so the number of lines is checked as well.
    QCOMPARE(lines.size(), 5);
    QVERIFY2(err.contains(names[1] + "  The device did not finish the read-back"), qPrintable(err));
    QVERIFY2(err.contains(names[3] + "  The IP address 127.0.0.1 (TCP port " + names[3].section(':', 1) +
                          ") could not be opened"),
             qPrintable(err));

    // One row per device in the list's order; the seconds are whatever they were.
    QStringList rows = QString::fromUtf8(fileBytes(report)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0], QString("device,init,firmware,project,exit code,seconds,retries,firmware sha256,image sha256"));
    // The hashes are taken from the files on disk and must be the same in every row, since the
    // whole fleet gets these two images.
    const QString firmwareSha = QCryptographicHash::hash(fileBytes(images.firmware), QCryptographicHash::Sha256).toHex();
    const QString imageSha = QCryptographicHash::hash(fileBytes(images.parameters), QCryptographicHash::Sha256).toHex();
    // Each text stops after the exit code because the seconds that follow differ from run to run.
    // The device's own code is 2 after the failed read-back and 1 when it was not reached.
    const QStringList wanted{
        names[0] + ",OK,OK,OK,0,", names[1] + ",OK,Error,Waiting...,2,", names[2] + ",OK,OK,OK,0,",
        names[3] + ",Device Not Found,Waiting...,Waiting...,1,", names[4] + ",OK,OK,OK,0,"};
    // Five spoiled replies, 4 to 8, are one first try and four repeats, hence 4 for the second
    // device. The unreachable one counts no retry.
    const QStringList retries{"0", "4", "0", "0", "0"};
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(rows[i + 1].startsWith(wanted[i]), qPrintable(rows[i + 1]));
        const QStringList fields = rows[i + 1].split(',');
        QCOMPARE(fields.size(), 9);
        bool isNumber = false;
        QVERIFY(fields[5].toDouble(&isNumber) >= 0.0 && isNumber);
        QCOMPARE(fields[6], retries[i]);
        QCOMPARE(fields[7], firmwareSha);
        QCOMPARE(fields[8], imageSha);
    }
    // The device whose read-back failed must not leave its file behind either.
    QCOMPARE(readbacks(images.folder), QStringList());

    QCOMPARE(good.stop(), 0);
    for (int i = 1; i <= 3; ++i) {
        const QByteArray device = fileBytes(memory + QString(".%1").arg(i));
        QCOMPARE(device.mid(0x4000, 300), fileBytes(images.firmware));
        QCOMPARE(device.mid(0x24000, 256), fileBytes(images.parameters));
    }
    QCOMPARE(faulty.stop(), 0);
}

void TestFleetProgram::refused_lines_data() {
    QTest::addColumn<QString>("list");        // %1: the simulator's port
    QTest::addColumn<QStringList>("options"); // %L: the list, %R: a FIFO
    QTest::addColumn<QString>("reason");
    const QStringList plain{"--fleet", "%L"};
    QTest::newRow("malformed line") << "127.0.0.1:%1\n\n127.0.0.1:x\n" << plain << "Not a TCP port: x\n(%L, line 3: 127.0.0.1:x)";
    QTest::newRow("the same device twice") << "127.0.0.1:%1\n127.0.0.1:%1\n"
                                           << plain << "line 2: 127.0.0.1:%1 is listed already on line 1";
    QTest::newRow("no device") << "# none\n" << plain << "lists no device";
    // The place of the report is looked at before the devices are, so a run that could not write
    // it does not begin.
    QTest::newRow("report into a FIFO")
        << "127.0.0.1:%1\n"
        << QStringList{"--fleet", "%L", "--report", "%R"} << "not a regular file";
    QTest::newRow("no parallel count")
        << "127.0.0.1:%1\n"
        << QStringList{"--fleet", "%L", "--parallel", "0"} << "Not a number of devices at once";
    QTest::newRow("a report with no fleet") << "127.0.0.1:%1\n"
                                            << QStringList{"--report", "%L"} << "need --fleet FILE";
    // %P is a plain file made by the test, so no folder of that name can be created.
    QTest::newRow("a log folder that is a file")
        << "127.0.0.1:%1\n"
        << QStringList{"--log", "%P", "--fleet", "%L"} << "cannot be one";
    // The row's own "FW" comes before the six arguments the test adds, so seven follow the list
    // and the count does not fit.
    QTest::newRow("an image left off") << "127.0.0.1:%1\n" << QStringList{"--fleet", "%L", "FW"} << "Usage";
}

// A line that cannot be used sends nothing to any device listed.
void TestFleetProgram::refused_lines() {
    QFETCH(QString, list);
    QFETCH(QStringList, options);
    QFETCH(QString, reason);
    Images images;
    QVERIFY(images.make(300));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    const QString port = QString::number(sim.tcpPort());
    QVERIFY(putFile(images.path("list"), QString(list).replace("%1", port).toUtf8()));
    // The FIFO is in place before the program starts; just the row with %R points the report at
    // it.
    FifoGuard fifo(images.path("report.csv"));
    QVERIFY(fifo.made());
    QVERIFY(putFile(images.path("plain"), "a file\n"));
    // An option without a mark stays as it is, so all three replacements can run for every row.
    options.replaceInStrings("%L", images.path("list"))
        .replaceInStrings("%R", images.path("report.csv"))
        .replaceInStrings("%P", images.path("plain"));

    QProcess p;
    p.start(updater(), options + QStringList{"FW", "FR", "PW", "PR", images.firmware, images.parameters});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 4);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // The expected text holds the same marks as the input, here the simulator's port and the
    // list's path.
    QVERIFY2(err.contains(reason.replace("%1", port).replace("%L", images.path("list"))), qPrintable(err));
    QCOMPARE(sim.command("stats"), QString("stats frames 0 refused 0"));
    QCOMPARE(sim.stop(), 0);
    QVERIFY(!fifo.fired());
}

void TestFleetProgram::unfit_images_data() {
    using namespace image_fault;
    // Either a size in bytes, which gives a sound file, or a kind of fault, so that each row
    // spoils one image and leaves the other usable.
    QTest::addColumn<qint64>("fwSize"); // or an image_fault kind
    QTest::addColumn<qint64>("imageSize");
    QTest::addColumn<QString>("reason");
    QTest::newRow("firmware not found") << None << 256LL << "sim48260K.sim not found";
    QTest::newRow("parameter image a folder") << 300LL << Folder << "bank2.bin is a folder";
}

// Every device gets the same images: one that cannot serve stops the fleet before any device is
// connected to, instead of failing at each.
void TestFleetProgram::unfit_images() {
    QFETCH(qint64, fwSize);
    QFETCH(qint64, imageSize);
    QFETCH(QString, reason);
    Images images;
    // Only the folder is made here: the two ImageFault objects put the files, or what stands in
    // their place, where the images belong.
    QVERIFY(QDir().mkpath(images.folder));
    const ImageFault firmware(images.firmware, fwSize);
    const ImageFault image(images.parameters, imageSize);
    QVERIFY(firmware.made() && image.made());
    DevsimProcess a, b;
    QVERIFY2(a.start({"--tcp", "0"}), qPrintable(a.errorText()));
    QVERIFY2(b.start({"--tcp", "0"}), qPrintable(b.errorText()));
    QVERIFY(putFile(images.path("list"),
                    QString("127.0.0.1:%1\n127.0.0.1:%2\n").arg(a.tcpPort()).arg(b.tcpPort()).toUtf8()));

    QProcess p;
    p.start(updater(), {"--fleet", images.path("list"), "--report", images.path("report.csv"), "FW", "FR", "PW",
                        "PR", images.firmware, images.parameters});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 4);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains(reason), qPrintable(err));
    // Not even a connection may be opened, which a count of frames alone would not show.
    QCOMPARE(a.command("opens"), QString("opens 0"));
    QCOMPARE(b.command("opens"), QString("opens 0"));
    // A refused run has nothing to report, so the file must not be created, not even empty.
    QVERIFY(!QFile::exists(images.path("report.csv")));
    QCOMPARE(a.stop(), 0);
    QCOMPARE(b.stop(), 0);
}

// The images are looked at again before each device: one deleted while the first device is
// written fails the second without a connection.
void TestFleetProgram::image_gone_midway_spares_the_devices_after_it() {
    Images images;
    QVERIFY(images.make(20000)); // about two seconds on the wire
    DevsimProcess a, b;
    // With --wire the first simulator takes as long as a real line would, which leaves time to
    // delete the file while it is being written.
    QVERIFY2(a.start({"--tcp", "0", "--wire"}), qPrintable(a.errorText()));
    QVERIFY2(b.start({"--tcp", "0"}), qPrintable(b.errorText()));
    QVERIFY(putFile(images.path("list"),
                    QString("127.0.0.1:%1\n127.0.0.1:%2\n").arg(a.tcpPort()).arg(b.tcpPort()).toUtf8()));

    QProcess p;
    // One device at a time, so the second cannot begin before the first has ended, by which time
    // the firmware is gone.
    p.start(updater(), {"--fleet", images.path("list"), "--parallel", "1", "FW", "NO", "NO", "NO", images.firmware,
                        images.parameters});
    QVERIFY(p.waitForStarted());
    // The file may go only after the first connection. Deleted earlier, it would have the whole
    // fleet refused with code 4, and this test would check something else.
    QTRY_COMPARE_WITH_TIMEOUT(a.command("opens"), QString("opens 1"), 10000);
    QVERIFY(QFile::remove(images.firmware));
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 6);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    const QString second = QString("127.0.0.1:%1").arg(b.tcpPort());
    // The dot does not match a line break, so the reason has to stand on the second device's own
    // line.
    QVERIFY2(err.contains(QRegularExpression(QRegularExpression::escape(second) + ".*sim48260K.sim not found")),
             qPrintable(err));
    QCOMPARE(b.command("opens"), QString("opens 0"));
    QCOMPARE(a.stop(), 0);
    QCOMPARE(b.stop(), 0);
}

// SIGTERM in the middle of the read-backs: every link ends, their files go, no report is left.
void TestFleetProgram::cancelled_fleet() {
    Images images;
    // Large enough, at the wire's pace, for the read-backs to be caught while they run.
    QVERIFY(images.make(16 * 1024));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--devices", "3", "--wire"}), qPrintable(sim.errorText()));
    QList<quint16> ports = sim.tcpPorts();
    const quint16 waiting = ports.takeLast(); // two at once: the third never starts
    QVERIFY(putFile(images.path("list"), QString("127.0.0.1:%1\n127.0.0.1:%2\n127.0.0.1:%3\n")
                                             .arg(ports[0])
                                             .arg(ports[1])
                                             .arg(waiting)
                                             .toUtf8()));
    const QString report = images.path("report.csv");
    // An older report stands at the target so that the test can tell whether a cancelled run
    // touches it.
    QVERIFY(putFile(report, "an older report\n"));

    QProcess p;
    const QString logs = images.path("logs");
    p.start(updater(), {"--fleet", images.path("list"), "--parallel", "2", "--report", report, "--log", logs,
                        "FW", "FR", "NO", "NO", images.firmware, images.parameters});
    QVERIFY(p.waitForStarted());
    QDeadlineTimer deadline(30000);
    // Waits until both running devices are reading back. The loop also ends at the deadline or
    // when the program does, so a fault shows in the comparison below instead of hanging the test.
    while (readbacks(images.folder).size() < 2 && !deadline.hasExpired() && p.state() == QProcess::Running)
        QThread::msleep(20);
    QCOMPARE(readbacks(images.folder).size(), 2);
    // SIGTERM can be caught, unlike the kill() used in the next test, so the program gets the
    // chance to end its links and remove its files.
    QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
    QVERIFY(p.waitForFinished(30000));
    // A normal exit shows that the program handled the signal and chose code 5 itself; dying from
    // the signal would count as a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 5);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    // None of them may pass for updated.
    const QString said = QString::fromUtf8(p.readAllStandardError());
    // Only two ports are left in the list, those of the devices that had begun; the third was
    // taken out above and is told apart as not started.
    for (const quint16 port : ports)
        QVERIFY2(
            said.contains(QString("127.0.0.1:%1  stopped before the end: it may hold a partly written image")
                              .arg(port)),
            qPrintable(said));
    QVERIFY2(said.contains(QString("127.0.0.1:%1  not started").arg(waiting)), qPrintable(said));
    QCOMPARE(readbacks(images.folder), QStringList());
    QCOMPARE(fileBytes(report), QByteArray("an older report\n"));
    // Looks at files only, so the image and log folders do not count. Hidden ones are included,
    // which would show a report half written under another name.
    QCOMPARE(QDir(images.dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"list", "report.csv"}));
    for (const quint16 port : ports) {
        const QString account =
            QString::fromUtf8(fileBytes(QString("%1/127.0.0.1_%2.log").arg(logs).arg(port)));
        QVERIFY2(account.contains("Automatic update cancelled") && account.trimmed().endsWith("Exit code 5"),
                 qPrintable(account.right(300)));
    }
    QCOMPARE(sim.stop(), 0);
}

// Each device's account in a file of its own, every line time-stamped, ending with its exit code.
// A fleet killed outright, with no chance to clean up, leaves the older report and nothing beside it.
void TestFleetProgram::killed_fleet_leaves_only_the_older_report() {
    Images images;
    QVERIFY(images.make(16 * 1024));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--wire"}), qPrintable(sim.errorText()));
    QVERIFY(putFile(images.path("list"), QString("127.0.0.1:%1\n").arg(sim.tcpPort()).toUtf8()));
    // The report gets a folder of its own, so whatever appears beside it can only come from
    // writing the report.
    QVERIFY(QDir().mkpath(images.path("reports")));
    const QString report = images.path("reports/plant.csv");
    QVERIFY(putFile(report, "an older report\n"));

    QProcess p;
    p.start(updater(), {"--fleet", images.path("list"), "--report", report, "FW", "FR", "NO", "NO", images.firmware,
                        images.parameters});
    QVERIFY(p.waitForStarted());
    QDeadlineTimer deadline(30000);
    while (readbacks(images.folder).isEmpty() && !deadline.hasExpired() && p.state() == QProcess::Running)
        QThread::msleep(20);
    QCOMPARE(readbacks(images.folder).size(), 1); // the fleet is busy with its device
    // This sends SIGKILL, which no program can catch. A temporary file with a name in this folder
    // would therefore stay behind and be seen by the next check.
    p.kill();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(QDir(images.path("reports")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"plant.csv"});
    QCOMPARE(fileBytes(report), QByteArray("an older report\n"));
}

// One device that answers and one address where nothing listens. Both must have a log, since the
// account matters just as much for a device that was never reached.
void TestFleetProgram::one_log_per_device() {
    Images images;
    QVERIFY(images.make(300));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    const quint16 dead = closedPort();
    QVERIFY(dead != 0);
    const QString good = QString("127.0.0.1:%1").arg(sim.tcpPort());
    const QString gone = QString("127.0.0.1:%1").arg(dead);
    QVERIFY(putFile(images.path("list"), (good + "\n" + gone + "\n").toUtf8()));
    const QString logs = images.path("logs of 'hall' ü"); // made by the run

    QProcess p;
    p.start(updater(), {"--log", logs, "--fleet", images.path("list"), "FW", "FR", "PW", "PR",
                        images.firmware, images.parameters});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 6);

    // Sorted as the directory listing is, because which of the two ports comes first by name
    // changes from run to run.
    QStringList files{QString(good).replace(':', '_') + ".log", QString(gone).replace(':', '_') + ".log"};
    files.sort();
    QCOMPARE(QDir(logs).entryList(QDir::Files, QDir::Name), files);
    // The code in each log is the device's own, 0 and 1, while the program as a whole ended with
    // 6.
    const QStringList wanted[2] = {{"Device: " + good, "Summary: ", "Exit code 0"},
                                   {"Device: " + gone, "could not be opened", "Exit code 1"}};
    const QString names[2] = {good, gone};
    for (int i = 0; i < 2; ++i) {
        const QString account =
            QString::fromUtf8(fileBytes(QDir(logs).filePath(QString(names[i]).replace(':', '_') + ".log")));
        QVERIFY2(account.startsWith(QDateTime::currentDateTime().toString("yyyy-")), qPrintable(account));
        for (const QString &text : wanted[i])
            QVERIFY2(account.contains(text), qPrintable(text + "\n" + account));
        // The stamp is 23 characters long, ten for the date, one T and twelve for the time with
        // milliseconds. Continuation lines need one too, so a message of several lines may not be
        // written in one piece.
        for (const QString &line : account.split('\n', Qt::SkipEmptyParts))
            QVERIFY2(QDateTime::fromString(line.left(23), "yyyy-MM-ddTHH:mm:ss.zzz").isValid(),
                     qPrintable(line));
    }
    QCOMPARE(sim.stop(), 0);
}

// Every device updated, but the report finds no room: the older one stays whole and the run
// does not pass for a clean one.
void TestFleetProgram::report_on_a_full_disk() {
    FullDisk disk;
    // Comes before all else, because it leaves the test as skipped where no such disk can be had.
    FULL_DISK_OR_SKIP(disk);
    // The images stay in their own temporary folder, so the read-back has room and the report
    // alone meets the full disk.
    Images images;
    QVERIFY(images.make(300));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    QVERIFY(putFile(images.path("list"), QString("127.0.0.1:%1\n").arg(sim.tcpPort()).toUtf8()));
    const QString report = disk.filePath("report.csv");
    // Has to be written before fill(), which leaves no room for it.
    QVERIFY(putFile(report, "an older report\n"));
    QVERIFY(disk.fill());

    QProcess p;
    p.start(updater(), {"--fleet", images.path("list"), "--report", report, "FW", "FR", "NO", "NO",
                        images.firmware, images.parameters});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // The device's line still says it went well: a report that cannot be written takes nothing
    // back from the update.
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()),
             QString("127.0.0.1:%1  INIT : OK  FIRMWARE : OK  PROJECT : Not Used\n").arg(sim.tcpPort()));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains(report) && err.contains("No space left on device"), qPrintable(err));
    // The only device succeeded, so the 6 comes from the report alone.
    QCOMPARE(p.exitCode(), 6);
    QCOMPARE(fileBytes(report), QByteArray("an older report\n"));
    // The filler belongs to the fixture. Anything else here would be the remains of the report
    // that found no room.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "report.csv"}));
    QCOMPARE(sim.stop(), 0);
}

// Makes this file a test program of its own, apart from the other one, with a main that needs no
// display.
QTEST_GUILESS_MAIN(TestFleetProgram)
#include "tst_fleet_program.moc"
