/*
 * Runs the built updater as a child process against a simulated device and judges it from outside:
 * status lines, standard error, exit code, the simulator's program memory and the files left
 * behind. The usual path is to put images into a temporary folder, start DevsimProcess, pass its
 * pseudo-terminal as the port, wait in Run, then dump and compare the memory before stop(). Exit
 * codes tell the outcomes apart: 0 for a good update, 1 for no device, 2 for a read-back that
 * could not be stored, 4 for a line refused before the port is opened.
 */
#include "common/testing/full_disk.h"
#include "devsim/testing/devsim_process.h"
#include "updater/link/testing/image_files.h"
#include "updater/sequence/testing/image_fault.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using ser48260::testing::blocky;
using ser48260::testing::fileBytes;
using ser48260::testing::pattern;
using ser48260::testing::putFile;

namespace {

QString updater() {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("Ser_48260_Update");
}

// Runs the updater to its end and ends it whatever happens.
struct Run {
    // Stays -1 when the program fails to start, outlives 60 seconds or crashes. No test expects
    // that value, so each of these fails the comparison of the code.
    int code = -1;
    QString out;
    QString err;
    explicit Run(const QStringList &args, const QString &workingFolder = {}) {
        QProcess p;
        if (!workingFolder.isEmpty())
            p.setWorkingDirectory(workingFolder);
        p.start(updater(), args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(5000);
            return;
        }
        // After a crash exitCode() means nothing, so it is read only after a normal exit.
        code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        out = QString::fromLocal8Bit(p.readAllStandardOutput());
        err = QString::fromLocal8Bit(p.readAllStandardError());
    }
};

QString lines(const char *init, const char *firm, const char *proj) {
    return QString("INIT : %1\nFIRMWARE : %2\nPROJECT : %3\n").arg(init, firm, proj);
}

} // namespace

// QtTest runs the private slots in the order declared here, and a test once per row of the slot
// with the same name plus _data, if there is one.
class TestSerUpdateProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void full_update_data();
    void full_update();
    void device_not_found();
    void empty_port_name_is_named();
    void refused_before_sending_data();
    void refused_before_sending();
    void folder_without_its_separator();
    void two_updaters_one_configuration();
    void full_disk();
    void nothing_asked_data();
    void nothing_asked();
    void log_given_wrong_data();
    void log_given_wrong();
    void late_reply_device();
    void log_of_a_run();
    void unwritable_log_data();
    void unwritable_log();
};

void TestSerUpdateProgram::full_update_data() {
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("expect");
    QTest::addColumn<bool>("firmware");
    QTest::newRow("FW FR PW PR") << QStringList{"FW", "FR", "PW", "PR"} << lines("OK", "OK", "OK") << true;
    // Lower-case words count as well, and a read-back without its write is not run: FIRMWARE
    // reports Not Used and the range must still hold 0xFF.
    QTest::newRow("FR without FW dropped")
        << QStringList{"no", "fr", "pw", "pr"} << lines("OK", "Not Used", "OK") << false;
}

void TestSerUpdateProgram::full_update() {
    QFETCH(QStringList, ops);
    QFETCH(QString, expect);
    QFETCH(bool, firmware);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    // 131072 bytes (0x20000) fill the firmware range 0x4000 to 0x23FFF to its last byte, while the
    // 2600 bytes below end inside a block: 20 full blocks of 128 and 40 bytes more.
    const QByteArray fw = pattern(131072, 1);
    const QByteArray bank = pattern(2600, 2);
    putFile(dir.filePath("sim48260.sim"), fw);
    putFile(dir.filePath("bin/bank.bin"), bank);

    DevsimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    const Run run(QStringList{"--unattended", sim.ptyPath()} + ops +
                  QStringList{dir.filePath("sim48260.sim"), dir.filePath("bin") + "/"});
    QCOMPARE(run.out, expect);
    QCOMPARE(run.code, 0);
    QVERIFY(sim.command("opens") != QString("opens 0")); // what the refusals are told apart by

    QVERIFY(sim.dump("program", dir.filePath("fw.dump"), 0x4000, 0x23FFF));
    QCOMPARE(fileBytes(dir.filePath("fw.dump")), firmware ? fw : QByteArray(131072, char(0xFF)));
    // The last address is included: 2600 + 87 ends at offset 2687, so 2688 bytes or 21 blocks of
    // 128 are fetched, the 88 beyond the image being zeros.
    QVERIFY(sim.dump("program", dir.filePath("bank.dump"), 0x24000, 0x24000 + 2600 + 87));
    QCOMPARE(fileBytes(dir.filePath("bank.dump")), bank + QByteArray(88, '\0')); // last block padded
    QCOMPARE(sim.stop(), 0);
    // Read-backs were compared and deleted.
    QVERIFY(QDir(dir.path()).entryList({"*.b79"}).isEmpty());
    QVERIFY(QDir(dir.filePath("bin")).entryList({"*.b79"}).isEmpty());
}

// An empty port argument keeps its place: it counts as a device that cannot be opened, with exit
// code 1, and does not shift the words behind it.
void TestSerUpdateProgram::empty_port_name_is_named() {
    QTemporaryDir dir;
    putFile(dir.filePath("fw.sim"), pattern(300, 3));
    // The folder holds no bank.bin, which is no fault here since the project operations are NO. A
    // phase asked for but not reached stays at "Waiting...", one not asked for reads "Not Used".
    const Run run({"--unattended", "", "FW", "FR", "NO", "NO", dir.filePath("fw.sim"), dir.path() + "/"});
    QCOMPARE(run.out, lines("Device Not Found", "Waiting...", "Not Used"));
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("could not be opened: no port given"), qPrintable(run.err));
}

void TestSerUpdateProgram::device_not_found() {
    QTemporaryDir dir;
    putFile(dir.filePath("fw.sim"), pattern(300, 3));
    putFile(dir.filePath("bank.bin"), pattern(300, 4));
    const Run run({"--unattended", dir.filePath("no-port"), "FW", "FR", "PW", "PR", dir.filePath("fw.sim"),
                   dir.path() + "/"});
    QCOMPARE(run.out, lines("Device Not Found", "Waiting...", "Waiting..."));
    QCOMPARE(run.code, 1);
}

// Apart from the row with both images at fault, each row spoils one thing and leaves the rest
// valid, so that the reason found can only come from the fault named.
void TestSerUpdateProgram::refused_before_sending_data() {
    using namespace image_fault;
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("firmwareName"); // in the test's folder
    QTest::addColumn<qint64>("fwSize");        // or an image_fault kind
    QTest::addColumn<qint64>("bankSize");
    QTest::addColumn<QString>("folder"); // the seventh argument; %D: the test's folder; "-": none
    QTest::addColumn<QString>("reason"); // %D: the test's folder
    const QStringList all{"FW", "FR", "PW", "PR"};
    const QStringList proj{"NO", "NO", "PW", "PR"};
    const QString fw = "sim48260.sim", bin = "%D/bin/";
    QTest::newRow("firmware not found")
        << all << fw << None << 256LL << bin << "Error!!! Firmware image %D/sim48260.sim not found";
    QTest::newRow("firmware a folder") << all << fw << Folder << 256LL << bin << "sim48260.sim is a folder";
    QTest::newRow("firmware a FIFO") << all << fw << Fifo << 256LL << bin << "sim48260.sim is not a regular file";
    // Here the path is not in the test's folder: the reason names /dev/null, which is why the test
    // passes firmware.path() instead of joining folder and name itself.
    QTest::newRow("firmware a device node") << all << fw << Device << 256LL << bin
                                            << "Firmware image /dev/null is not a regular file";
    QTest::newRow("empty firmware") << all << fw << 0LL << 256LL << bin << "sim48260.sim is empty";
    // 131200 is 131072 + 128, one block too many; the configuration row further down goes over by
    // a single byte, 16384 + 1.
    QTest::newRow("firmware one block past its range")
        << all << fw << 131200LL << 256LL << bin << "131200 bytes, larger than the 131072 bytes of its range";
    // 0x100000000 is 2 to the power of 32, which a 32-bit size would cut to 0; the row demands the
    // full number in the message.
    QTest::newRow("4 GiB firmware") << all << fw << 0x100000000LL << 256LL << bin << "4294967296 bytes";
    QTest::newRow("a name with blanks, quotes and umlauts, not found")
        << all << "fw \"1\" 'ü'.sim" << None << 256LL << bin << "%D/fw \"1\" 'ü'.sim not found";
    QTest::newRow("configuration image not found")
        << proj << fw << 300LL << None << bin << "Error!!! Configuration image %D/bin/bank.bin not found";
    QTest::newRow("configuration image a folder")
        << proj << fw << 300LL << Folder << bin << "bank.bin is a folder";
    QTest::newRow("configuration image one byte past its range")
        << proj << fw << 300LL << 16385LL << bin << "larger than the 16384 bytes";
    QTest::newRow("both images at fault: both named")
        << all << fw << None << 0LL << bin
        << "sim48260.sim not found\nError!!! Configuration image %D/bin/bank.bin is empty";
    QTest::newRow("project folder not found")
        << proj << fw << 300LL << 256LL << "%D/none/" << "Error!!! Project folder %D/none/ not found";
    QTest::newRow("project folder a file")
        << proj << fw << 300LL << 256LL << "%D/sim48260.sim/" << "Project folder %D/sim48260.sim/ is not a folder";
    QTest::newRow("no seventh argument, bank.bin in the working folder")
        << proj << fw << 300LL << 256LL << "-" << "Configuration image: none named on the command line";
}

// Images that cannot serve are a mistake on the command line: refused before the port is opened.
void TestSerUpdateProgram::refused_before_sending() {
    QFETCH(QStringList, ops);
    QFETCH(QString, firmwareName);
    QFETCH(qint64, fwSize);
    QFETCH(qint64, bankSize);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    // The size column holds either a byte count or a kind of fault. made() is checked first,
    // because without the planted fault a refusal would prove nothing.
    const ImageFault firmware(dir.filePath(firmwareName), fwSize);
    const ImageFault bank(dir.filePath("bin/bank.bin"), bankSize);
    QVERIFY(firmware.made() && bank.made());
    // What a left-off argument must not pick up.
    putFile(dir.filePath("bank.bin"), pattern(256, 5));

    // A live device is needed to prove that the refusal came first: the simulator counts the opens
    // of its port.
    DevsimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    QStringList args = QStringList{"--unattended", sim.ptyPath()} + ops + QStringList{firmware.path()};
    if (folder != "-")
        args << QString(folder).replace("%D", dir.path());
    const Run run(args, dir.path());
    QCOMPARE(run.code, 4);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(reason.replace("%D", dir.path())), qPrintable(run.err));
    QCOMPARE(sim.command("opens"), QString("opens 0"));
    // Judging an image must not open it: opening a FIFO for reading, for one, would normally block
    // until a writer came.
    QVERIFY(!firmware.opened() && !bank.opened());
    QCOMPARE(sim.stop(), 0);
}

// The project folder given without its closing separator is still that folder.
void TestSerUpdateProgram::folder_without_its_separator() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    const QByteArray bank = pattern(300, 6);
    putFile(dir.filePath("bin/bank.bin"), bank);
    // The pattern differs from that of the real image, so that the dump shows which of the two was
    // sent.
    putFile(dir.filePath("binbank.bin"), pattern(300, 7)); // the name a bare join would give
    DevsimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    const Run run({"--unattended", sim.ptyPath(), "NO", "NO", "PW", "PR", "unused", dir.filePath("bin")});
    QCOMPARE(run.out, lines("OK", "Not Used", "OK"));
    QCOMPARE(run.code, 0);
    QVERIFY(sim.dump("program", dir.filePath("bank.dump"), 0x24000, 0x24000 + 299));
    QCOMPARE(fileBytes(dir.filePath("bank.dump")), bank);
    QCOMPARE(sim.stop(), 0);
    QVERIFY(QDir(dir.filePath("bin")).entryList({"*.b79"}).isEmpty());
}

// Two updaters on one configuration at once, each to its own device: neither takes the other's
// read-back.
void TestSerUpdateProgram::two_updaters_one_configuration() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    const QByteArray fw = pattern(16 * 1024, 1);
    putFile(dir.filePath("sim48260.sim"), fw);
    putFile(dir.filePath("bin/bank.bin"), pattern(2600, 2));
    DevsimProcess simA, simB;
    QVERIFY2(simA.start(), qPrintable(simA.errorText()));
    // simA answers without faults while simB spoils two replies, frames 5 and 40 of the 128 that
    // write the firmware (16384 / 128), so one run has to retry while the other goes on.
    QVERIFY2(simB.start({"--bad-checksum", "5,40", "--split", "2"}), qPrintable(simB.errorText()));
    QList<QProcess *> runs;
    // Both programs are started before either is waited for, or the runs would not overlap.
    for (DevsimProcess *sim : {&simA, &simB}) {
        // Owned by the test object, since a failing QCOMPARE below returns before the delete.
        auto *p = new QProcess(this);
        p->start(updater(), {"--unattended", sim->ptyPath(), "FW", "FR", "PW", "PR",
                             dir.filePath("sim48260.sim"), dir.filePath("bin") + "/"});
        runs << p;
    }
    for (QProcess *p : runs) {
        if (!p->waitForFinished(60000))
            p->kill();
        p->waitForFinished(5000);
        QCOMPARE(QString::fromLocal8Bit(p->readAllStandardOutput()), lines("OK", "OK", "OK"));
        QCOMPARE(p->exitCode(), 0);
        delete p;
    }
    QVERIFY(QDir(dir.path()).entryList({"*.b79"}).isEmpty());
    QVERIFY(QDir(dir.filePath("bin")).entryList({"*.b79"}).isEmpty());
    QCOMPARE(simA.stop(), 0);
    QCOMPARE(simB.stop(), 0);
}

// The device holds the image, but its read-back has nowhere to go: "Error" and why, never
// "Error After Read".
void TestSerUpdateProgram::full_disk() {
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QByteArray fw = pattern(8192, 4);
    // The image must be stored before fill() takes the room that is left.
    putFile(disk.filePath("sim48260.sim"), fw);
    QVERIFY(disk.fill());
    DevsimProcess sim;
    QVERIFY2(sim.start({"--split", "2"}), qPrintable(sim.errorText()));
    const Run run({"--unattended", sim.ptyPath(), "FW", "FR", "NO", "NO", disk.filePath("sim48260.sim"),
                   disk.filePath("bin/")});
    // INIT is OK and the write went through; only the read-back fails, so the code is 2, not the 1
    // of a missing device or the 4 of a refused line.
    QCOMPARE(run.out, lines("OK", "Error", "Not Used"));
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains("could not be stored"), qPrintable(run.err));
    QTemporaryDir out;
    QVERIFY(sim.dump("program", out.filePath("fw.dump"), 0x4000, 0x4000 + 8191));
    QCOMPARE(fileBytes(out.filePath("fw.dump")), fw);
    QCOMPARE(sim.stop(), 0);
    QVERIFY(QDir(disk.path()).entryList({"*.b79"}, QDir::Files).isEmpty());
}

void TestSerUpdateProgram::nothing_asked_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unattended alone") << QStringList{"--unattended"};
    // FR and PR are dropped without their writes, which leaves nothing to do; COM3, a and b/ only
    // fill their places.
    QTest::newRow("no write asked") << QStringList{"--unattended", "COM3", "NO", "FR", "NO", "PR", "a", "b/"};
}

void TestSerUpdateProgram::nothing_asked() {
    QFETCH(QStringList, args);
    const Run run(args);
    QCOMPARE(run.code, 4);
    QVERIFY(run.out.isEmpty());
}

void TestSerUpdateProgram::log_given_wrong_data() {
    QTest::addColumn<QString>("log"); // %P: the port, %D: the test's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("the port, its file forgotten") << "%P" << "%P is a device";
    QTest::newRow("a folder") << "%D/bin" << "%D/bin is a folder";
}

// "--log" right before the port would make the port the log and "FW" the port: a usage error
// that names --log, before anything is opened.
void TestSerUpdateProgram::log_given_wrong() {
    QFETCH(QString, log);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    putFile(dir.filePath("fw.sim"), pattern(300, 3));
    putFile(dir.filePath("bin/bank.bin"), pattern(300, 4));
    DevsimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    auto fill = [&](QString text) { return text.replace("%P", sim.ptyPath()).replace("%D", dir.path()); };
    // The port follows again after the log, so the rest of the line is complete and the log name
    // is its only fault.
    const Run run({"--unattended", "--log", fill(log), sim.ptyPath(), "FW", "FR", "PW", "PR",
                   dir.filePath("fw.sim"), dir.filePath("bin") + "/"});
    QCOMPARE(run.code, 4);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith("Error!!! --log needs the name of a log file: " + fill(reason)),
             qPrintable(run.err));
    QCOMPARE(sim.command("opens"), QString("opens 0"));
    QCOMPARE(sim.stop(), 0);
}

// A device at wire speed whose answer to one read-back frame starts 0.6 s after it, past the
// 0.5 s time-out: the device holds the image, so the update is OK.
void TestSerUpdateProgram::late_reply_device() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    const QByteArray fw = blocky(24, 1);
    const QByteArray bank = blocky(4, 2);
    putFile(dir.filePath("fw.sim"), fw);
    putFile(dir.filePath("bin/bank.bin"), bank);
    // Frame 30 is the sixth read-back frame (30 - 24), for the block at 0x4280, and its reply
    // comes 600 ms late.
    DevsimProcess sim;
    // Frames 1 to 24 write the firmware, 25 to 48 read it back.
    QVERIFY2(sim.start({"--wire", "--late-reply", "30:600"}), qPrintable(sim.errorText()));
    const Run run({"--unattended", sim.ptyPath(), "FW", "FR", "PW", "PR", dir.filePath("fw.sim"),
                   dir.filePath("bin") + "/"});
    QCOMPARE(run.out, lines("OK", "OK", "OK"));
    QCOMPARE(run.code, 0);
    QVERIFY(sim.dump("program", dir.filePath("fw.dump"), 0x4000, 0x4000 + fw.size() - 1));
    QCOMPARE(fileBytes(dir.filePath("fw.dump")), fw);
    QCOMPARE(sim.stop(), 0);
}

// The account a support case needs, from the program's own options, given in any order.
void TestSerUpdateProgram::log_of_a_run() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    const QByteArray fw = pattern(1000, 6);
    putFile(dir.filePath("fw.sim"), fw);
    // Frame 9 reads 0x04000, 10 and 11 are the spoiled tries for 0x04080 and 12 the good one, so
    // 13 is the first try for 0x04100, late by 700 ms.
    DevsimProcess sim;
    // Frames 1 to 8 write the image, 9 on read it back: the second block's reply is spoiled twice,
    // the third's first answer comes after the link gave up on it.
    QVERIFY2(sim.start({"--bad-checksum", "10,11", "--late-reply", "13:700"}), qPrintable(sim.errorText()));
    const QString log = dir.filePath("my 'log' ü.txt");
    const Run run({"--log", log, "--unattended", sim.ptyPath(), "FW", "FR", "NO", "NO",
                   dir.filePath("fw.sim"), dir.filePath("bin") + "/"});
    QCOMPARE(run.out, lines("OK", "OK", "Not Used"));
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(sim.stop(), 0);

    const QStringList got = QString::fromUtf8(fileBytes(log)).split('\n', Qt::SkipEmptyParts);
    const auto q = [](const QString &text) { return QRegularExpression::escape(text); };
    // Regular expressions for lines that must appear; paths and the version go through q(), as a
    // dot or bracket in them would otherwise act as a pattern. The figures follow from the 1000
    // bytes: the last address is 0x4000 + 999 = 0x43E7, and 8 blocks of 128 each way give 16
    // blocks and 2048 bytes, with 2 + 1 = 3 retries.
    const QStringList expected{
        "Command line: --log \"" + q(log) + "\" --unattended " + q(sim.ptyPath()) + " FW FR NO NO",
        "Program: Ser_48260_Update " + q(SW_PROJECT_VERSION) + "$",
        "Port " + q(sim.ptyPath()) + " opened",
        "Link: write of the program memory 0x04000 to 0x043E7 from " + q(dir.filePath("fw.sim")) +
            " \\(opened, 1000 bytes\\) starts",
        "Link: write ends: done, 8 good blocks",
        "read of block 0x04080 failed: bad checksum, received 2\\d\\d bytes; failure 1 in a row, retrying",
        "read of block 0x04080 failed: bad checksum, received 2\\d\\d bytes; failure 2 in a row, retrying",
        "read of block 0x04100 failed: time-out, nothing received; failure 1 in a row, retrying",
        "Link: late reply discarded for block 0x04100, received 2\\d\\d bytes",
        "Link: read ends: done, 8 good blocks",
        "Comparison: " + q(dir.filePath("fw.sim")) + " equals the read-back \\(1000 bytes\\)",
        "Firmware phase ends: OK",
        "Summary: 16 blocks, 3 retries, 2048 bytes, [0-9.]+ seconds, \\d+ bytes per second$",
        "Exit code 0$"};
    // The index only moves forward, so the lines must come in the listed order, with others
    // allowed between them; a pattern not found runs it to the end and fails.
    int at = 0;
    for (const QString &want : expected) {
        const QRegularExpression re(want);
        while (at < got.size() && !re.match(got[at]).hasMatch())
            ++at;
        QVERIFY2(at < got.size(), qPrintable("missing or out of order: " + want + "\n" + got.join('\n')));
    }
    // Every line, listed above or not, starts with a time stamp of 23 characters: 10 for the date,
    // the T, and 12 for the time with milliseconds.
    for (const QString &line : got)
        QVERIFY2(QDateTime::fromString(line.left(23), "yyyy-MM-ddTHH:mm:ss.zzz").isValid(), qPrintable(line));
}

void TestSerUpdateProgram::unwritable_log_data() {
    QTest::addColumn<qint64>("room"); // left free on the full file system
    QTest::addColumn<QString>("reason");
    // No room from the start: nothing of the log can be stored, unlike the next row, where writing
    // fails part way.
    QTest::newRow("a full file system") << qint64(0) << "(No space left on device)";
    // The disk fills in the middle of a line.
    QTest::newRow("room for a few lines") << qint64(4096) << "(No space left on device)";
}

// A log that cannot be written costs a warning, never the update. (A folder or a device named
// as the log is a usage error instead: log_given_wrong.)
void TestSerUpdateProgram::unwritable_log() {
    QFETCH(qint64, room);
    QFETCH(QString, reason);
    // The images lie in a folder of their own, off the full disk, so that the read-back has room
    // and the log alone meets the error.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    const QByteArray fw = pattern(3000, 7);
    putFile(dir.filePath("fw.sim"), fw);
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    QVERIFY(disk.fill(room));
    const QString log = disk.filePath("update.log");
    DevsimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    // The log has to outgrow the 4096 bytes of the second row, or no warning would come; 3000
    // bytes make 24 blocks written and 24 read back.
    const Run run({"--unattended", "--log-frames", "--log", log, sim.ptyPath(), "FW", "FR", "NO", "NO",
                   dir.filePath("fw.sim"), dir.filePath("bin") + "/"});
    QCOMPARE(run.out, lines("OK", "OK", "Not Used"));
    QCOMPARE(run.code, 0);
    // One warning for the whole run, not one for each line that could not be written.
    QCOMPARE(run.err.count("Warning: the log"), 1);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY(sim.dump("program", dir.filePath("fw.dump"), 0x4000, 0x4000 + 2999));
    QCOMPARE(fileBytes(dir.filePath("fw.dump")), fw);
    QCOMPARE(sim.stop(), 0);
}

// Creates a QCoreApplication only, so the tests need no display. The moc include below must stay,
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestSerUpdateProgram)
#include "tst_ser_update_program.moc"
