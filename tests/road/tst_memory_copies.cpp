// The updaters' copies of a device's memory against the simulator: --read-config alone, and the
// backup an update takes before it writes anything.
#include "boot_protocol/boot_protocol.h"
#include "devsim/testing/devsim_process.h"
#include "updater/link/testing/image_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace ser48260::testing;

// An unset SW48260_BIN_DIR leaves just the bare name, so the variable has to be set for these
// tests to run the programs of this build.
QString program(const QString &name) {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(name);
}

// What one finished program left behind. A code below zero comes from run() and not from the
// program: -1 means it did not start or did not end in time, -2 that it crashed.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Blocks until the program has ended, so a caller can look at files and device memory straight
// after it. Arguments go as a list without a shell, so a path with a space stays one argument.
Run run(const QString &name, const QStringList &args) {
    Run r;
    QProcess p;
    p.start(program(name), args);
    // False for a failed start as well as after 60 seconds. Run keeps code -1 and empty texts
    // then, which no expected exit code matches.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    // The exit code of a crashed process means nothing, so a crash gets a value of its own that
    // cannot pass for an expected 0, 1 or 3.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray sampleBank() {
    return fileBytes(QStringLiteral(SAMPLE_BANK));
}

// devsim loads a program file from address 0: erased bytes up to the configuration range, then it.
QByteArray preloadAtProjectRange(const QByteArray &image) {
    // The index in the array is the device address, so the image's first byte lands exactly on
    // projectRange.start.
    return QByteArray(int(boot::projectRange.start), char(0xFF)) + image;
}

// What a read of the whole range gives when only its start was programmed: the image, then 0xFF up
// to range.bytes(). The image must fit the range; for a longer one the fill is empty and the
// result is longer than the range.
QByteArray erasedRest(const QByteArray &image, const boot::MemRange &range) {
    return image + QByteArray(int(range.bytes()) - image.size(), char(0xFF));
}

// The device's part of an updater's command line.
QStringList deviceArgs(const DevsimProcess &sim, bool overTcp) {
    // Over TCP the device takes two arguments, address and port; over serial it is one, the path
    // of the simulator's pseudo-terminal. Both stand after the options and before the operations.
    if (overTcp)
        return {QStringLiteral("127.0.0.1"), QString::number(sim.tcpPort())};
    return {sim.ptyPath()};
}

QString updaterOf(bool overTcp) {
    return overTcp ? QStringLiteral("TCP_48260_Update") : QStringLiteral("Ser_48260_Update");
}

} // namespace

// Each test makes its own temporary folder and its own simulator, so the tests share nothing but
// m_bank and may run in any order. The slots ending in _data fill the rows of the test with the
// same name.
class TestMemoryCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void read_config_copies_the_configuration_memory_or_nothing_data();
    void read_config_copies_the_configuration_memory_or_nothing();
    void read_config_of_a_device_that_is_not_there_exits_1();
    void read_config_then_recover_builds_the_same_bank();
    void backup_keeps_the_memory_the_update_replaces_data();
    void backup_keeps_the_memory_the_update_replaces();
    void backup_that_cannot_be_stored_writes_nothing_data();
    void backup_that_cannot_be_stored_writes_nothing();
    void fleet_backs_up_each_device_in_its_own_folder();

private:
    // The sample configuration image, read once in initTestCase() and not changed afterwards. It
    // serves both as what the device is loaded with and as what a copy must contain.
    QByteArray m_bank;
};

void TestMemoryCopies::initTestCase() {
    m_bank = sampleBank();
    // With an empty image the device would hold nothing but 0xFF in the configuration range, and
    // the comparisons could no longer tell a true copy from erased memory. A failure here skips
    // the tests.
    QVERIFY(!m_bank.isEmpty());
}

void TestMemoryCopies::read_config_copies_the_configuration_memory_or_nothing_data() {
    QTest::addColumn<bool>("overTcp");
    // Extra arguments for the simulator, which make it misbehave at a given frame; an empty list
    // is a device that answers normally.
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("code");
    QTest::newRow("serial") << false << QStringList{} << 0;
    QTest::newRow("tcp") << true << QStringList{} << 0;
    // One bad checksum must not show in the result: the exit code is 0 and the copy is complete,
    // as in the rows without a fault.
    QTest::newRow("tcp, a bad checksum retried") << true << QStringList{"--bad-checksum", "3"} << 0;
    // From here on the device is lost during the read. Both a silent device and a closed link must
    // end in exit code 3, not in a partial copy.
    QTest::newRow("serial, silent from the second frame") << false << QStringList{"--silent-from", "2"} << 3;
    QTest::newRow("tcp, closed at the third frame") << true << QStringList{"--close-at", "3"} << 3;
    QTest::newRow("serial, closed at the third frame") << false << QStringList{"--close-at", "3"} << 3;
}

// The file is the whole range or the old file untouched; the device is only read.
void TestMemoryCopies::read_config_copies_the_configuration_memory_or_nothing() {
    QFETCH(bool, overTcp);
    QFETCH(QStringList, faults);
    QFETCH(int, code);
    QTemporaryDir dir;
    putFile(dir.filePath("preload.bin"), preloadAtProjectRange(m_bank));
    // The space in the name is part of the test: the path must reach the updater and the disk in
    // one piece.
    const QString copy = dir.filePath("read config.bin");
    // An existing file lets both outcomes be seen: a good read must replace it and a failed one
    // must leave exactly these bytes.
    putFile(copy, "an older copy");

    DevsimProcess sim;
    QStringList simArgs{"--load-program", dir.filePath("preload.bin")};
    if (overTcp)
        simArgs << "--tcp"
                << "0";
    QVERIFY2(sim.start(simArgs + faults), qPrintable(sim.errorText()));
    const Run r = run(updaterOf(overTcp), QStringList{"--log", dir.filePath("u.log"), "--read-config", copy} +
                                              deviceArgs(sim, overTcp));
    QCOMPARE(r.code, code);
    // Expected in the failing rows too: the faults strike after the device has answered the first
    // contact. A fault that came earlier would test the connection instead of the copy.
    QVERIFY2(r.out.startsWith("INIT : OK\n"), qPrintable(r.out));
    if (code == 0) {
        // The copy is as long as the range and not as the image, so the erased bytes after the
        // bank belong to it.
        QCOMPARE(fileBytes(copy), erasedRest(m_bank, boot::projectRange));
        QVERIFY2(r.out.contains("PROJECT : OK"), qPrintable(r.out));
    } else {
        QCOMPARE(fileBytes(copy), QByteArray("an older copy"));
        QVERIFY2(r.err.contains("did not give back all of the configuration memory"), qPrintable(r.err));
    }
    // The three are preload.bin, the copy and u.log. The count has to come before the dump below,
    // which adds program_after.bin to the same folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no temporary file left beside it
    QVERIFY(fileBytes(dir.filePath("u.log")).contains(QByteArray("Exit code ") + QByteArray::number(code)));
    // A simulator that has ended can no longer be asked for its memory, so the check that nothing
    // was written is made only while it runs.
    if (sim.isRunning()) {
        const QString program = dir.filePath("program_after.bin");
        QVERIFY(sim.dump("program", program, 0, boot::projectRange.end));
        // The range written out here starts at address 0, so the expected bytes are erased memory,
        // then the bank, then erased memory up to the end of the configuration range.
        QCOMPARE(fileBytes(program),
                 erasedRest(preloadAtProjectRange(m_bank), {0, 0, boot::projectRange.end}));
    }
}

void TestMemoryCopies::read_config_of_a_device_that_is_not_there_exits_1() {
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.bin");
    // A port that was free a moment ago: the simulator picks one for "--tcp 0", and stopping it
    // before the updater runs leaves nobody listening there.
    quint16 gone = 0;
    {
        DevsimProcess sim;
        QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
        gone = sim.tcpPort();
        QCOMPARE(sim.stop(), 0);
    }
    const Run r = run("TCP_48260_Update", {"--read-config", copy, "127.0.0.1", QString::number(gone)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.startsWith("INIT : Device Not Found\n"), qPrintable(r.out));
    // Without a device not even an empty file may appear, since it could be taken for a copy.
    QVERIFY(!QFileInfo::exists(copy));
}

// From the device back to the configuration it was built from.
void TestMemoryCopies::read_config_then_recover_builds_the_same_bank() {
    // The path is device, copy, recovered configuration, rebuilt image. Each step uses only what
    // the one before it wrote, so a byte lost anywhere shows in the last comparison.
    QTemporaryDir dir;
    putFile(dir.filePath("preload.bin"), preloadAtProjectRange(m_bank));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--load-program", dir.filePath("preload.bin")}), qPrintable(sim.errorText()));
    const QString copy = dir.filePath("config.bin");
    QCOMPARE(run("Ser_48260_Update", {"--read-config", copy, sim.ptyPath()}).code, 0);
    // The device is gone before the recovery starts; from here on the copy is the only source.
    QCOMPARE(sim.stop(), 0);

    const QString found = dir.filePath("found");
    const Run recovered = run("SW48260", {"--recover", found, copy});
    QVERIFY2(recovered.code == 0, qPrintable(recovered.err));
    const Run built = run("SW48260", {"--build-images", found});
    QVERIFY2(built.code == 0, qPrintable(built.err));
    // The copy was padded to the whole range while m_bank is not, so equality also shows that the
    // erased tail did not come back as part of the configuration.
    QCOMPARE(fileBytes(QDir(found).filePath("bin/bank.bin")), m_bank);
}

namespace {

// Program memory from address 0: an old firmware at its range, then an old configuration image.
QByteArray oldProgramMemory(const QByteArray &firmware, const QByteArray &bank) {
    // The bank is appended right after the padded firmware, which puts it at projectRange.start
    // only as long as the configuration range begins where the firmware range ends.
    return QByteArray(int(boot::firmwareRange.start), char(0xFF)) +
           erasedRest(firmware, boot::firmwareRange) + bank;
}

// The update's tail: the images it writes, as each updater names them.
QStringList updateTail(const QTemporaryDir &dir, bool overTcp, const QStringList &ops) {
    // The TCP updater is given the bank file itself, the serial one the folder that holds it, with
    // a slash at the end. The operations come first, then the firmware file, then this.
    return ops + QStringList{dir.filePath("new.sim"), overTcp ? dir.filePath("bin/bank2.bin")
                                                              : dir.filePath("bin") + QLatin1Char('/')};
}

// Writes the same bank under both names, so a test can prepare its files without knowing which
// link its row uses. updateTail() relies on these names.
void putImages(const QTemporaryDir &dir, const QByteArray &firmware, const QByteArray &bank) {
    QVERIFY(QDir(dir.path()).mkpath("bin"));
    putFile(dir.filePath("new.sim"), firmware);
    putFile(dir.filePath("bin/bank.bin"), bank);
    putFile(dir.filePath("bin/bank2.bin"), bank);
}

} // namespace

// The four operations are firmware write, firmware read-back, project write and project read-back;
// NO in a place leaves that one out. The last row shows that the backup follows the operations: no
// firmware write, no firmware copy.
void TestMemoryCopies::backup_keeps_the_memory_the_update_replaces_data() {
    QTest::addColumn<bool>("overTcp");
    QTest::addColumn<QStringList>("ops");
    QTest::newRow("serial, firmware and configuration") << false << QStringList{"FW", "FR", "PW", "PR"};
    QTest::newRow("tcp, firmware and configuration") << true << QStringList{"FW", "FR", "PW", "PR"};
    QTest::newRow("tcp, configuration only") << true << QStringList{"NO", "NO", "PW", "PR"};
}

void TestMemoryCopies::backup_keeps_the_memory_the_update_replaces() {
    QFETCH(bool, overTcp);
    QFETCH(QStringList, ops);
    const bool firmware = ops.first() == "FW";
    QTemporaryDir dir;
    // Different patterns, so old and new bytes cannot be confused, and an old firmware longer than
    // the new one, so a backup cut to the new size would be noticed.
    const QByteArray oldFirmware = pattern(3000, 1), newFirmware = pattern(2000, 9);
    const QByteArray newBank = pattern(300, 5);
    putFile(dir.filePath("preload.bin"), oldProgramMemory(oldFirmware, m_bank));
    putImages(dir, newFirmware, newBank);

    DevsimProcess sim;
    QStringList simArgs{"--load-program", dir.filePath("preload.bin")};
    if (overTcp)
        simArgs << "--tcp"
                << "0";
    QVERIFY2(sim.start(simArgs), qPrintable(sim.errorText()));
    // Neither "backup" nor "first" exists yet, so the updater has to make both levels.
    const QString backup = dir.filePath("backup/first");
    const Run r = run(updaterOf(overTcp), QStringList{"--unattended", "--backup", backup} +
                                              deviceArgs(sim, overTcp) + updateTail(dir, overTcp, ops));
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));

    // These are the old bytes although the device now holds the new bank: the copy must have been
    // taken before the first write.
    QCOMPARE(fileBytes(QDir(backup).filePath("config.bin")), erasedRest(m_bank, boot::projectRange));
    // The file exists exactly when the firmware was to be replaced; a needless firmware copy fails
    // the test as much as a missing one.
    QCOMPARE(QFileInfo::exists(QDir(backup).filePath("firmware.bin")), firmware);
    if (firmware)
        QCOMPARE(fileBytes(QDir(backup).filePath("firmware.bin")),
                 erasedRest(oldFirmware, boot::firmwareRange));

    const QString now = dir.filePath("now.bin");
    // The end address belongs to the dump, so one read covers both ranges and the array index
    // equals the device address.
    QVERIFY(sim.dump("program", now, 0, boot::projectRange.end));
    const QByteArray memory = fileBytes(now);
    QCOMPARE(memory.mid(boot::projectRange.start, newBank.size()), newBank);
    // In the configuration-only row the first 2000 of the old 3000 firmware bytes must still stand
    // there, which shows that new.sim was not written although it was named on the command line.
    QCOMPARE(memory.mid(boot::firmwareRange.start, newFirmware.size()),
             firmware ? newFirmware : oldFirmware.left(newFirmware.size()));
}

void TestMemoryCopies::backup_that_cannot_be_stored_writes_nothing_data() {
    QTest::addColumn<bool>("overTcp");
    QTest::addColumn<QStringList>("faults");
    // True puts an ordinary file at the backup path before the run, which makes creating the
    // folder impossible.
    QTest::addColumn<bool>("fileAsFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("serial, a file where the folder goes")
        << false << QStringList{} << true << "cannot be made";
    QTest::newRow("tcp, a file where the folder goes") << true << QStringList{} << true << "cannot be made";
    // Frame 140 must fall inside the backup's read of the firmware memory, as the expected message
    // says. If the block size or the number of frames before that read changes, this number may
    // have to move.
    QTest::newRow("tcp, the device stops answering the backup's read")
        << true << QStringList{"--close-at", "140"} << false
        << "did not give back all of the firmware memory";
}

// A backup that fails leaves the device as it was, whatever the update asked.
void TestMemoryCopies::backup_that_cannot_be_stored_writes_nothing() {
    QFETCH(bool, overTcp);
    QFETCH(QStringList, faults);
    QFETCH(bool, fileAsFolder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The full memory as loaded, kept for the comparison after the run. The new images differ from
    // it, so a single block written in error would show.
    const QByteArray before = oldProgramMemory(pattern(3000, 1), m_bank);
    putFile(dir.filePath("preload.bin"), before);
    putImages(dir, pattern(2000, 9), pattern(300, 5));
    const QString backup = dir.filePath("backup");
    if (fileAsFolder)
        putFile(backup, "a file");

    DevsimProcess sim;
    // The simulator saves its memory to after.bin itself, so the check needs no live dump and also
    // serves the row in which the link was closed.
    QStringList simArgs{"--load-program", dir.filePath("preload.bin"), "--dump-program",
                        dir.filePath("after.bin")};
    if (overTcp)
        simArgs << "--tcp"
                << "0";
    QVERIFY2(sim.start(simArgs + faults), qPrintable(sim.errorText()));
    const Run r =
        run(updaterOf(overTcp), QStringList{"--unattended", "--backup", backup} + deviceArgs(sim, overTcp) +
                                    updateTail(dir, overTcp, {"FW", "FR", "PW", "PR"}));
    QCOMPARE(r.code, 3);
    // Both parts are needed: why the backup failed, and the assurance that the device was left
    // alone.
    QVERIFY2(r.err.contains(reason) && r.err.contains("nothing was written to the device"),
             qPrintable(r.err));
    // Stop comes before the next line reads after.bin; the memory is compared only once the
    // simulator has ended.
    QCOMPARE(sim.stop(), 0);
    QCOMPARE(fileBytes(dir.filePath("after.bin")), erasedRest(before, {0, 0, boot::projectRange.end}));
    // The file in the way must survive as well; the updater may not clear the path to make room
    // for its folder.
    if (fileAsFolder)
        QCOMPARE(fileBytes(backup), QByteArray("a file"));
}

// One updater run handles two devices, both loaded with the same memory. Separate folders keep the
// second device's config.bin from overwriting the first one's.
void TestMemoryCopies::fleet_backs_up_each_device_in_its_own_folder() {
    QTemporaryDir dir;
    putFile(dir.filePath("preload.bin"), preloadAtProjectRange(m_bank));
    putImages(dir, pattern(2000, 9), pattern(300, 5));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--load-program", dir.filePath("preload.bin"), "--tcp", "0", "--devices", "2"}),
             qPrintable(sim.errorText()));
    QByteArray list;
    // One line for each device, as address:port. Both share the address, so only the port tells
    // them apart, in this list as in the folder names.
    for (quint16 port : sim.tcpPorts())
        list += "127.0.0.1:" + QByteArray::number(port) + '\n';
    putFile(dir.filePath("plant.txt"), list);
    const QString backup = dir.filePath("plant backup");
    // The list file stands in for the device arguments; the operations and images after it are
    // written as for a single TCP device.
    const Run r =
        run("TCP_48260_Update", QStringList{"--fleet", dir.filePath("plant.txt"), "--backup", backup} +
                                    updateTail(dir, true, {"NO", "NO", "PW", "PR"}));
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QStringList expected;
    for (quint16 port : sim.tcpPorts())
        expected << QStringLiteral("127.0.0.1_%1").arg(port);
    // Sorted as text, the way QDir::Name lists folders, and not by number: with ports 9999 and
    // 10000 the folder ending in _10000 comes first.
    expected.sort(); // free ports come in any order
    QCOMPARE(QDir(backup).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), expected);
    for (const QString &device : expected)
        QCOMPARE(fileBytes(QDir(backup).filePath(device + "/config.bin")),
                 erasedRest(m_bank, boot::projectRange));
}

QTEST_GUILESS_MAIN(TestMemoryCopies)
#include "tst_memory_copies.moc"
