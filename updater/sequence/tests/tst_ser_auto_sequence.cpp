/*
 * Runs the automatic sequence from start to end against a fake device and checks its exit code,
 * its three status codes, the device's memory and the files left behind. A test fills a Rig with
 * images, may change how the device answers, calls run() and then looks at what the rig kept. The
 * sequence works through signals, so it moves on only while the test's event loop runs. Firmware
 * lies at 0x4000 in the device and the configuration at 0x24000, both written in blocks of 128
 * bytes.
 */
#include "boot_protocol/host_frames.h"
#include "common/testing/full_disk.h"
#include "common/testing/read_only_mount.h"
#include "updater/link/testing/fake_device_transport.h"
#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/status_texts.h"
#include "updater/sequence/testing/image_fault.h"
#include "updater/sequence/testing/quick_settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;
using namespace ser48260::phase_status;
using ser48260::testing::FakeDevice;
using ser48260::testing::FakeDeviceTransport;

namespace {

// With seed 1 the bytes run 1, 14, 27 and so on. Neighbouring blocks differ, as 128 * 13 leaves
// 128 modulo 256, so a block written one place off is noticed. The pattern repeats after 256
// bytes.
QByteArray pattern(int n, int seed) {
    QByteArray b(n, 0);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 13 + seed) & 0xFF);
    return b;
}

// One device, two folders and the results of the last run. The images go into dir and its bin
// folder, while tmp is the sequence's temporary folder, kept apart so that a test can tell where a
// read-back went.
struct Rig {
    // Shared with the transports, so the memory and the recorded frames can still be looked at
    // when the sequence and its link are gone.
    std::shared_ptr<FakeDevice> dev = std::make_shared<FakeDevice>();
    QTemporaryDir dir;
    QTemporaryDir tmp;
    AutoSettings settings = ser48260::testing::quickAutoSettings();
    // The read-back's name as last seen; when both phases read back, it is the configuration's.
    QString lastReadback;

    Rig() { QDir(dir.path()).mkdir("bin"); }
    QString fw() const { return dir.filePath("sim48260.sim"); }
    QString bin() const { return dir.filePath("bin") + "/"; }
    // A failed QVERIFY in here leaves only this helper: the test is marked as failed but its next
    // lines still run.
    void put(const QString &path, const QByteArray &data) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Runs the sequence to its end; returns the exit code, or -1 when it did not end.
    int run(const QStringList &args, const std::function<void(AutoSequence &)> &tune = {}) {
        AutoSequence seq(readUpdateRequest(args), settings);
        auto d = dev;
        // The copied pointer keeps the device alive for the link, and a link opened again reaches
        // the same memory.
        seq.makeLink = [d](const QString &port, const LinkSettings &ls) {
            return std::make_unique<Tarm_SER>(
                port, [d] { return std::make_unique<FakeDeviceTransport>(d); }, ls);
        };
        seq.tempFolder = tmp.path();
        // The name has to be taken while the phase is reading: the sequence removes the file
        // afterwards, as leftovers() checks.
        QObject::connect(&seq, &AutoSequence::statusChanged, &seq, [&seq, this](int, int f, int p) {
            if (f == Reading || p == Reading)
                lastReadback = seq.link()->File_Name;
        });
        // Comes after the rig's own settings and before the start, so a test can replace any of
        // them, such as the clock.
        if (tune)
            tune(seq);
        // The spy must be connected before the start, or it could miss the end. Its wait() runs
        // the event loop that the sequence needs.
        QSignalSpy done(&seq, &AutoSequence::finished);
        seq.Auto_Update();
        if (!done.wait(20000))
            return -1;
        // Copied out now because the sequence ends with this function. After a timeout these
        // fields keep their old content.
        status = {seq.Init_Status(), seq.Firm_Status(), seq.Proj_Status()};
        problem = seq.problemText();
        return done.first().first().toInt();
    }
    QList<int> status;
    QString problem;
    // Tells writes by the length of the frame, so repeated attempts at one block count too. The
    // lock is needed because the link's thread can still be adding frames.
    int writes() {
        std::lock_guard lock(dev->m);
        int n = 0;
        for (const QByteArray &f : dev->frames)
            n += f.size() == boot::blockWriteFrameLen;
        return n;
    }
    // Counts the short command frames; in these tests each asks for one block of a read-back.
    int reads() {
        std::lock_guard lock(dev->m);
        int n = 0;
        for (const QByteArray &f : dev->frames)
            n += f.size() == boot::commandFrameLen;
        return n;
    }
    // Looks in all three folders where a read-back may be put. It also counts files a test put
    // there itself, so a test with its own .b79 file has to compare the list instead.
    bool leftovers() const {
        return !QDir(dir.path()).entryList({"*.b79"}, QDir::Files).isEmpty() ||
               !QDir(dir.filePath("bin")).entryList({"*.b79"}, QDir::Files).isEmpty() ||
               !QDir(tmp.path()).entryList({"*.b79"}, QDir::Files).isEmpty();
    }
};

} // namespace

class TestSerAutoSequence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fr_without_fw_is_dropped();
    void small_images_data();
    void small_images();
    void missing_files_data();
    void missing_files();
    void refused_images_data();
    void refused_images();
    void short_command_line_data();
    void short_command_line();
    void readback_name_taken();
    void two_sequences_share_a_folder();
    void full_disk_data();
    void full_disk();
    void silent_readback_is_no_difference();
    void readback_mismatch_skips_project();
    void silent_device_ends_in_error();
    void port_not_opened();
    void readback_goes_to_temp_when_folder_is_read_only_data();
    void readback_goes_to_temp_when_folder_is_read_only();
    void cancel_while_waiting();
};

void TestSerAutoSequence::fr_without_fw_is_dropped() {
    Rig r;
    const QByteArray bank = pattern(1000, 5);
    r.put(r.bin() + "bank.bin", bank);
    // No firmware file was put in the folder, so a firmware phase that ran would end in
    // fileMissing and not in notUsed.
    QCOMPARE(r.run({"COM3", "NO", "FR", "PW", "PR", r.fw(), r.bin()}), exit_code::Ok);
    QCOMPARE(r.status, (QList<int>{1, notUsed, Ok}));
    QCOMPARE(r.dev->program.mid(0x24000, 1000), bank);
    // The first byte of the firmware range is still erased: the lone FR caused no write.
    QCOMPARE(r.dev->program.at(0x4000), char(0xFF));
    // The configuration's read-back is made beside bank.bin, not in the temporary folder.
    QVERIFY(r.lastReadback.startsWith(r.bin() + "ParGen_"));
    QVERIFY(r.lastReadback.endsWith(".b79"));
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::small_images_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("writes");
    QTest::addColumn<int>("reads");
    // 300 bytes fill two blocks of 128 and part of a third, so three are written and three read.
    QTest::newRow("300 bytes: three blocks") << 300 << 3 << 3;
    // 131072 / 128 = 1024, the largest image the firmware range takes.
    QTest::newRow("the whole range") << 131072 << 1024 << 1024;
}

void TestSerAutoSequence::small_images() {
    QFETCH(int, size);
    QFETCH(int, writes);
    QFETCH(int, reads);
    Rig r;
    r.put(r.fw(), pattern(size, 1));
    QCOMPARE(r.run({"COM3", "FW", "FR", "NO", "NO", r.fw(), r.bin()}), exit_code::Ok);
    QCOMPARE(r.status, (QList<int>{1, Ok, notUsed}));
    QCOMPARE(r.writes(), writes);
    QCOMPARE(r.reads(), reads);
    // Compares the image's own bytes only; what fills the last block behind them is not looked at.
    QCOMPARE(r.dev->program.mid(0x4000, size), pattern(size, 1));
    QVERIFY(r.lastReadback.startsWith(r.dir.filePath("USB")));
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::missing_files_data() {
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<bool>("slash");
    QTest::addColumn<QList<int>>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("writes");
    // The project phase stays at Waiting although its image is there: a failed firmware phase ends
    // the run.
    QTest::newRow("no firmware: project skipped")
        << false << true << QList<int>{1, fileMissing, Waiting} << exit_code::firmwareFailed << 0;
    // Both images have 256 bytes, two blocks each, which makes the four writes.
    QTest::newRow("folder without its separator is the folder")
        << true << false << QList<int>{1, Ok, Ok} << exit_code::Ok << 4;
}

void TestSerAutoSequence::missing_files() {
    QFETCH(bool, firmware);
    QFETCH(bool, slash);
    QFETCH(QList<int>, status);
    QFETCH(int, code);
    QFETCH(int, writes);
    Rig r;
    if (firmware)
        r.put(r.fw(), pattern(256, 2));
    r.put(r.bin() + "bank.bin", pattern(256, 3));
    QString folder = r.bin();
    if (!slash)
        folder.chop(1);
    QCOMPARE(r.run({"COM3", "FW", "NO", "PW", "PR", r.fw(), folder}), code);
    QCOMPARE(r.status, status);
    QCOMPARE(r.writes(), writes);
}

void TestSerAutoSequence::refused_images_data() {
    using namespace image_fault;
    QTest::addColumn<qint64>("fwSize"); // or an image_fault kind
    QTest::addColumn<qint64>("bankSize");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QList<int>>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("writes");
    QTest::addColumn<QString>("reason");
    const QStringList all{"FW", "FR", "PW", "PR"};
    const QStringList proj{"NO", "NO", "PW", "PR"};
    const int fwFailed = exit_code::firmwareFailed, projFailed = exit_code::projectFailed;
    // A size from 0 up makes a file of that length, and the negative image_fault values make
    // something else. Zero is therefore a real, empty file and not the lack of one.
    QTest::newRow("empty firmware") << 0LL << 256LL << all << QList<int>{1, Error, Waiting} << fwFailed << 0
                                    << "is empty";
    // 131072 + 128 = 131200.
    QTest::newRow("firmware one block past its range")
        << 131200LL << 256LL << all << QList<int>{1, Error, Waiting} << fwFailed << 0
        << "larger than the 131072 bytes";
    QTest::newRow("firmware of 200000 bytes")
        << 200000LL << 256LL << all << QList<int>{1, Error, Waiting} << fwFailed << 0 << "200000 bytes";
    // 16760832 is 0x1000000 less the 0x4000 where firmware starts; the file is one block longer.
    // The message has to name this limit, not the smaller one of the row before last.
    QTest::newRow("firmware past the last address")
        << 0xFFC080LL << 256LL << all << QList<int>{1, Error, Waiting} << fwFailed << 0 << "at most 16760832";
    // The low 32 bits of this size are all zero, so a size cut to 32 bits would pass for an empty
    // file. The reason has to give the full number.
    QTest::newRow("4 GiB firmware") << 0x100000000LL << 256LL << all << QList<int>{1, Error, Waiting}
                                    << fwFailed << 0 << "4294967296 bytes";
    // A folder or a FIFO counts as no image at all (fileMissing), while a regular file of a wrong
    // size gives Error.
    QTest::newRow("firmware a folder") << Folder << 256LL << all << QList<int>{1, fileMissing, Waiting}
                                       << fwFailed << 0 << "is a folder";
    QTest::newRow("firmware a FIFO") << Fifo << 256LL << all << QList<int>{1, fileMissing, Waiting}
                                     << fwFailed << 0 << "not a regular file";
    QTest::newRow("empty configuration image")
        << None << 0LL << proj << QList<int>{1, notUsed, Error} << projFailed << 0 << "is empty";
    // The configuration range is 16384 bytes, and one byte more is already refused.
    QTest::newRow("configuration image one byte past its range")
        << None << 16385LL << proj << QList<int>{1, notUsed, Error} << projFailed << 0
        << "larger than the 16384 bytes";
    QTest::newRow("configuration image a FIFO") << None << Fifo << proj << QList<int>{1, notUsed, fileMissing}
                                                << projFailed << 0 << "not a regular file";
    // A bad configuration image does not hold back the firmware: its three blocks are written
    // first and stay in the device.
    QTest::newRow("firmware written, configuration image refused")
        << 300LL << 0LL << all << QList<int>{1, Ok, Error} << projFailed << 3 << "is empty";
}

void TestSerAutoSequence::refused_images() {
    QFETCH(qint64, fwSize);
    QFETCH(qint64, bankSize);
    QFETCH(QStringList, ops);
    QFETCH(QList<int>, status);
    QFETCH(int, code);
    QFETCH(int, writes);
    QFETCH(QString, reason);
    Rig r;
    // Both have to live until the run is over: for a FIFO they hold the watchdog that would free a
    // blocked open.
    const ImageFault firmware(r.fw(), fwSize);
    const ImageFault bank(r.bin() + "bank.bin", bankSize);
    QVERIFY(firmware.made() && bank.made());
    QCOMPARE(r.run(QStringList{"COM3"} + ops + QStringList{r.fw(), r.bin()}), code);
    QCOMPARE(r.status, status);
    QCOMPARE(r.writes(), writes);
    QVERIFY2(r.problem.contains(reason), qPrintable(r.problem));
    // Nothing of a refused image reached the device, least of all the boot loader below 0x4000.
    QCOMPARE(r.dev->program.left(0x4000), QByteArray(0x4000, char(0xFF)));
    // The configuration range must be untouched in every row, also in the one that writes the
    // firmware. The range between is checked only where no write is expected.
    QCOMPARE(r.dev->program.mid(0x24000), QByteArray(0x4000, char(0xFF)));
    if (writes == 0)
        QCOMPARE(r.dev->program.mid(0x4000, 0x20000), QByteArray(0x20000, char(0xFF)));
    // The kind of file has to be found out without opening it, since opening a FIFO for reading
    // waits for a writer.
    QVERIFY(!firmware.opened() && !bank.opened());
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::short_command_line_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QList<int>>("status");
    QTest::addColumn<int>("code");
    QTest::newRow("no project folder") << QStringList{"COM3", "NO", "NO", "PW", "PR", "sim48260.sim"}
                                       << QList<int>{1, notUsed, fileMissing} << exit_code::projectFailed;
    QTest::newRow("neither path") << QStringList{"COM3", "FW", "FR", "PW", "PR"}
                                  << QList<int>{1, fileMissing, Waiting} << exit_code::firmwareFailed;
}

// A left-off path is not a file of the folder the program happens to run in.
void TestSerAutoSequence::short_command_line() {
    QFETCH(QStringList, args);
    QFETCH(QList<int>, status);
    QFETCH(int, code);
    Rig r;
    // Bait: files with the expected names in the working folder. An empty path resolved against
    // that folder would find them, and writes() would no longer be 0.
    r.put(r.dir.filePath("bank.bin"), pattern(256, 3));
    r.put(r.dir.filePath("sim48260.sim"), pattern(256, 4));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(r.dir.path()));
    const int got = r.run(args);
    // Has to come before the checks: a failed QCOMPARE returns at once and would leave later tests
    // in a folder that is about to be removed.
    QDir::setCurrent(before);
    QCOMPARE(got, code);
    QCOMPARE(r.status, status);
    QCOMPARE(r.writes(), 0);
    QVERIFY2(r.problem.contains("none named on the command line"), qPrintable(r.problem));
}

void TestSerAutoSequence::readback_name_taken() {
    Rig r;
    r.put(r.fw(), pattern(300, 6));
    // A fixed time makes the file name predictable; its last three digits are the milliseconds,
    // 400 here.
    const QDateTime t(QDate(2026, 12, 14), QTime(10, 20, 30, 400));
    // Another updater's read-back holds the name this one would take first.
    const QString theirs = r.dir.filePath("USB20261214102030400.b79");
    r.put(theirs, "not mine");
    QCOMPARE(r.run({"COM3", "FW", "FR", "NO", "NO", r.fw(), r.bin()},
                   [t](AutoSequence &s) { s.now = [t] { return t; }; }),
             exit_code::Ok);
    QCOMPARE(r.status, (QList<int>{1, Ok, notUsed}));
    // The name is taken, so the next one is a millisecond on: 401.
    QCOMPARE(r.lastReadback, r.dir.filePath("USB20261214102030401.b79"));
    QFile f(theirs);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("not mine"));
    // leftovers() would count the other updater's file, so the list is compared: theirs stays and
    // this run's own is gone.
    QCOMPARE(QDir(r.dir.path()).entryList({"*.b79"}), QStringList{"USB20261214102030400.b79"});
}

// Two updaters on one configuration at the same millisecond, as two devices are updated at once.
void TestSerAutoSequence::two_sequences_share_a_folder() {
    Rig r;
    // 256 blocks, which at 300 microseconds an answer keep each firmware read-back going for more
    // than 70 ms.
    r.put(r.fw(), pattern(32 * 1024, 7));
    r.put(r.bin() + "bank.bin", pattern(4096, 8));
    const QDateTime t(QDate(2026, 12, 14), QTime(10, 20, 30, 400));
    const QStringList args{"COM3", "FW", "FR", "PW", "PR", r.fw(), r.bin()};
    std::vector<std::unique_ptr<AutoSequence>> seqs;
    std::vector<std::shared_ptr<FakeDevice>> devs;
    // Needs no lock: the slots use the sequences as context objects, so they run in the test's
    // thread, one after another.
    QStringList live; // read-backs being filled right now
    int clashes = 0, overlaps = 0;
    int ended = 0;
    for (int i = 0; i < 3; ++i) {
        auto d = std::make_shared<FakeDevice>();
        d->shape = [](int, const QByteArray &, const QByteArray &reply) {
            QThread::usleep(300); // slow enough for the read-backs to overlap
            return reply;
        };
        devs.push_back(d);
        auto s = std::make_unique<AutoSequence>(readUpdateRequest(args), r.settings);
        s->makeLink = [d](const QString &port, const LinkSettings &ls) {
            return std::make_unique<Tarm_SER>(
                port, [d] { return std::make_unique<FakeDeviceTransport>(d); }, ls);
        };
        // All three sequences get the same time and would so choose the same name; only the claim
        // on the file keeps them apart.
        s->now = [t] { return t; };
        // Stays valid after the move below, because moving a unique_ptr leaves the object where it
        // is.
        AutoSequence *raw = s.get();
        auto mine = std::make_shared<QString>();
        QObject::connect(raw, &AutoSequence::statusChanged, raw,
                         [raw, mine, &live, &clashes, &overlaps](int, int f, int p) {
                             const bool reading = f == Reading || p == Reading;
                             // Only the first signal of a phase enters the name. The kept copy
                             // then tells which name to take off when the reading ends.
                             if (reading && mine->isEmpty()) {
                                 *mine = raw->link()->File_Name;
                                 clashes += live.contains(*mine);
                                 // Counted before the own name is added, or each read-back would
                                 // overlap with itself.
                                 overlaps += !live.isEmpty();
                                 live.append(*mine);
                             } else if (!reading && !mine->isEmpty()) {
                                 live.removeOne(*mine);
                                 mine->clear();
                             }
                         });
        QObject::connect(raw, &AutoSequence::finished, raw, [&ended] { ++ended; });
        seqs.push_back(std::move(s));
    }
    // Started only when all three are ready, so that they run side by side.
    for (auto &s : seqs)
        s->Auto_Update();
    QTRY_COMPARE_WITH_TIMEOUT(ended, 3, 30000);
    for (auto &s : seqs) {
        QCOMPARE(s->exitCode(), exit_code::Ok);
        QVERIFY2(s->problemText().isEmpty(), qPrintable(s->problemText()));
    }
    QCOMPARE(clashes, 0);
    // Without an overlap the absence of clashes would prove nothing.
    QVERIFY(overlaps > 0); // the read-backs did run at the same time
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::full_disk_data() {
    QTest::addColumn<bool>("firmware");
    QTest::newRow("firmware read-back") << true;
    QTest::newRow("configuration read-back") << false;
}

// A read-back that cannot be stored says nothing about the device: "Error" with the reason, never
// "Error After Read".
void TestSerAutoSequence::full_disk() {
    QFETCH(bool, firmware);
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    Rig r;
    const QByteArray image = pattern(8192, 9);
    QVERIFY(QDir().mkpath(disk.filePath("bin")));
    r.put(disk.filePath("sim48260.sim"), image);
    r.put(disk.filePath("bin/bank.bin"), image);
    // Filled after the images are in place, since they would not fit any more.
    QVERIFY(disk.fill());
    const QStringList ops =
        firmware ? QStringList{"FW", "FR", "NO", "NO"} : QStringList{"NO", "NO", "PW", "PR"};
    const int code =
        r.run(QStringList{"COM3"} + ops + QStringList{disk.filePath("sim48260.sim"), disk.filePath("bin/")});
    QCOMPARE(code, firmware ? exit_code::firmwareFailed : exit_code::projectFailed);
    QCOMPARE(r.status, firmware ? (QList<int>{1, Error, notUsed}) : (QList<int>{1, notUsed, Error}));
    QVERIFY2(r.problem.contains("could not be stored"), qPrintable(r.problem));
    // The image did reach the device whole, so the error comes from storing the read-back alone.
    QCOMPARE(r.dev->program.mid(firmware ? 0x4000 : 0x24000, image.size()), image);
    // leftovers() knows only the rig's own folders, so the disk's are looked at here: a read-back
    // that was cut short must be removed too.
    QVERIFY(QDir(disk.path()).entryList({"*.b79"}, QDir::Files).isEmpty());
    QVERIFY(QDir(disk.filePath("bin")).entryList({"*.b79"}, QDir::Files).isEmpty());
}

void TestSerAutoSequence::silent_readback_is_no_difference() {
    Rig r;
    r.put(r.fw(), pattern(512, 4));
    // Drops only the answers to read commands, so the writing goes through and the failure falls
    // into the read-back.
    r.dev->shape = [](int, const QByteArray &frame, const QByteArray &reply) {
        return frame.size() == boot::commandFrameLen ? QByteArray() : reply;
    };
    QCOMPARE(r.run({"COM3", "FW", "FR", "NO", "NO", r.fw(), r.bin()}), exit_code::firmwareFailed);
    // Error and not errorAfterRead: without an answer there is nothing that could differ.
    QCOMPARE(r.status, (QList<int>{1, Error, notUsed}));
    QVERIFY2(r.problem.contains("did not finish"), qPrintable(r.problem));
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::readback_mismatch_skips_project() {
    Rig r;
    r.put(r.fw(), pattern(512, 4));
    r.put(r.bin() + "bank.bin", pattern(256, 3));
    // The third block reads back differently from what was written, with a good checksum.
    r.dev->shape = [](int, const QByteArray &frame, const QByteArray &reply) {
        // The frame starts with the address in hexadecimal: the third block lies at 0x4000 + 2 *
        // 128 = 0x4100. The false data go through encodeDataReply(), so the link accepts them and
        // only the comparison can notice.
        return frame.startsWith("0000410003") ? boot::encodeDataReply(QByteArray(128, 0x55)) : reply;
    };
    QCOMPARE(r.run({"COM3", "FW", "FR", "PW", "PR", r.fw(), r.bin()}), exit_code::firmwareFailed);
    QCOMPARE(r.status, (QList<int>{1, errorAfterRead, Waiting}));
    // 512 bytes of firmware are four blocks; the configuration's two are not written after the
    // mismatch.
    QCOMPARE(r.writes(), 4);
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::silent_device_ends_in_error() {
    Rig r;
    r.put(r.fw(), pattern(1024, 4));
    r.put(r.bin() + "bank.bin", pattern(256, 3));
    // The device answers three frames and then falls silent, in the middle of eight blocks of
    // firmware.
    r.dev->shape = [](int i, const QByteArray &, const QByteArray &reply) {
        return i < 3 ? reply : QByteArray();
    };
    QCOMPARE(r.run({"COM3", "FW", "FR", "PW", "PR", r.fw(), r.bin()}), exit_code::firmwareFailed);
    QCOMPARE(r.status, (QList<int>{1, Error, Waiting}));
    // Three blocks were answered, and the fourth is tried until the limit of failures is reached;
    // nothing is sent after that.
    QCOMPARE(r.writes(), 3 + r.settings.Link.maxBlockFailures);
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::port_not_opened() {
    Rig r;
    r.dev->refuseOpen = true;
    r.put(r.fw(), pattern(256, 2));
    QCOMPARE(r.run({"COM3", "FW", "FR", "PW", "PR", r.fw(), r.bin()}), exit_code::NotFound);
    // Both phases were asked for and stay at Waiting: without a port neither is started.
    QCOMPARE(r.status, (QList<int>{2, Waiting, Waiting}));
    QCOMPARE(initStatusText(r.status[0]).text, QString("Device Not Found"));
}

void TestSerAutoSequence::readback_goes_to_temp_when_folder_is_read_only_data() {
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("folder"); // under the rig's folder; made read-only
    // An empty name stands for the rig's folder itself, where the firmware lies.
    QTest::newRow("firmware") << QStringList{"FW", "FR", "NO", "NO"} << "";
    QTest::newRow("project") << QStringList{"NO", "NO", "PW", "PR"} << "bin";
}

// The image's folder on a read-only mount: the read-back goes to the temporary folder, the
// phase ends OK, and the log says where it went.
void TestSerAutoSequence::readback_goes_to_temp_when_folder_is_read_only() {
    QFETCH(QStringList, ops);
    QFETCH(QString, folder);
    Rig r;
    r.put(r.fw(), pattern(300, 6));
    r.put(r.bin() + "bank.bin", pattern(200, 7));
    const QString readOnly = QDir(r.dir.path()).filePath(folder);
    // Mounted only after the images were put in place, as nothing can be written there later.
    ReadOnlyMount mount(readOnly);
    if (!mount.readOnly())
        QSKIP(qPrintable(mount.skipReason()));
    UpdateLog log;
    // The log goes to the temporary folder because the images' folder may be read-only.
    QVERIFY(log.open(r.tmp.filePath("update.log")));
    const auto account = std::make_shared<UpdateAccount>(log);
    QCOMPARE(r.run(QStringList{"COM3"} + ops + QStringList{r.fw(), r.bin()},
                   [&account](AutoSequence &s) { s.account = account; }),
             exit_code::Ok);
    // Phase and exit code are Ok either way, so the folder has to be checked by itself.
    QCOMPARE(QFileInfo(r.lastReadback).absolutePath(), QFileInfo(r.tmp.path()).absoluteFilePath());
    QVERIFY(!r.leftovers());
    // The file is read back while the log is still open, so what it holds has to be written out
    // first.
    log.flush();
    QFile written(r.tmp.filePath("update.log"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    QVERIFY2(text.contains(QString("Read-back file %1 created in the temporary folder: %2 takes no new files")
                               .arg(r.lastReadback, QFileInfo(readOnly).absoluteFilePath())),
             qPrintable(text));
}

void TestSerAutoSequence::cancel_while_waiting() {
    Rig r;
    // 512 blocks at 2 ms or more an answer make the read-back last about a second, so a cancel
    // after 30 ms falls well inside it.
    r.put(r.fw(), pattern(64 * 1024, 6));
    r.dev->shape = [](int, const QByteArray &, const QByteArray &reply) {
        QThread::msleep(2);
        return reply;
    };
    QCOMPARE(r.run({"COM3", "FW", "FR", "NO", "NO", r.fw(), r.bin()},
                   [](AutoSequence &s) {
                       // The sequence is the context of both the connection and the timer, so
                       // neither can call Cancel() on it once it is gone.
                       QObject::connect(&s, &AutoSequence::statusChanged, &s, [&s](int, int f, int) {
                           if (f == Reading)
                               QTimer::singleShot(30, &s, [&s] { s.Cancel(); });
                       });
                   }),
             exit_code::Closed);
    // A cancel leaves the phase as it was; only the exit code tells that the run was closed. The
    // half-filled read-back still has to go.
    QCOMPARE(r.status[1], Reading);
    QVERIFY(!r.leftovers());
}

// Runs with a QCoreApplication, so the tests need no display; the event loop behind signals and
// timers is there all the same.
QTEST_GUILESS_MAIN(TestSerAutoSequence)
#include "tst_ser_auto_sequence.moc"
