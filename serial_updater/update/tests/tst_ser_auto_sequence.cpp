/*
 * Drives Auto_Sequence from start to finish against a simulated device and checks exit codes,
 * final statuses, device memory, frame counts and that no read-back file stays behind. A case
 * builds a Rig, puts images into its temporary folders, may alter the device's replies through
 * shape, and calls run, which plugs in the fake transport and waits for finished. The Rig shares
 * ownership of the device with the transport, so its frames and memory can still be examined after
 * the sequence has been destroyed.
 */
#include "auto_sequence.h"
#include "fake_device_transport.h"
#include "host_frames.h"
#include "status_texts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;
using namespace ser48260::phase_status;
using ser48260::testing::Fake_Device;
using ser48260::testing::Fake_Device_Transport;

namespace {

QByteArray pattern(int n, int seed) {
    QByteArray b(n, 0);
    // Steps by 13 modulo 256, so seed 5 gives 5, 18, 31 and so on; different seeds let firmware
    // and project bytes be told apart.
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 13 + seed) & 0xFF);
    return b;
}

// dir plays the folder of the firmware image with bin inside it, and tmp is the fallback for
// read-backs. They are separate so that a test can tell where a read-back was placed.
struct Rig {
    std::shared_ptr<Fake_Device> dev = std::make_shared<Fake_Device>();
    QTemporaryDir dir;
    QTemporaryDir tmp;
    Auto_Settings settings;
    QString lastReadback;

    Rig() {
        settings.Init_Wait_Ms = 10;
        settings.Pause_Ms = 5;
        settings.Poll_Ms = 5;
        settings.Link.Reply_Timeout_Ms = 60;
        settings.Link.Ack_Silence_Ms = 60;
        settings.Link.Ack_Total_Ms = 120;
        settings.Link.Quiet_Gap_Ms = 2;
        QDir(dir.path()).mkdir("bin");
    }
    QString fw() const { return dir.filePath("sim48260.sim"); }
    // The trailing slash is needed because the project folder and the file names are joined as
    // plain text.
    QString bin() const { return dir.filePath("bin") + "/"; }
    void put(const QString &path, const QByteArray &data) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Runs the sequence to its end; returns the exit code, or -1 when it did not end.
    int run(const QStringList &args, const std::function<void(Auto_Sequence &)> &tune = {}) {
        Auto_Sequence seq(Parse_Update_Args(args), settings);
        auto d = dev;
        seq.Make_Link = [d](const QString &port, const Link_Settings &ls) {
            return std::make_unique<Tarm_SER>(
                port, [d] { return std::make_unique<Fake_Device_Transport>(d); }, ls);
        };
        seq.Temp_Folder = tmp.path();
        // The name is taken while a status is Reading, because the file is deleted before the run
        // ends. When both phases read back, the project's name is the one that stays.
        QObject::connect(&seq, &Auto_Sequence::statusChanged, &seq, [&seq, this](int, int f, int p) {
            if (f == Reading || p == Reading)
                lastReadback = seq.Link()->File_Name;
        });
        if (tune)
            tune(seq);
        // Created before the start so that finished cannot be missed; wait then runs the event
        // loop the sequence depends on.
        QSignalSpy done(&seq, &Auto_Sequence::finished);
        seq.Auto_Update();
        if (!done.wait(20000))
            return -1;
        // Kept in the order init, firmware, project. After a timeout the list stays empty.
        status = {seq.Init_Status(), seq.Firm_Status(), seq.Proj_Status()};
        return done.first().first().toInt();
    }
    QList<int> status;
    int writes() {
        // The lock is needed because the link's own thread may still be adding frames.
        std::lock_guard lock(dev->m);
        int n = 0;
        // Write frames are recognised by their length alone, so repeated attempts at one block
        // count as well.
        for (const QByteArray &f : dev->frames)
            n += f.size() == boot::Write_Frame_Len;
        return n;
    }
    int reads() {
        std::lock_guard lock(dev->m);
        int n = 0;
        for (const QByteArray &f : dev->frames)
            n += f.size() == boot::Command_Frame_Len;
        return n;
    }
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
    void readback_mismatch_skips_project();
    void silent_device_ends_in_error();
    void port_not_opened();
    void readback_goes_to_temp_when_folder_takes_no_file();
    void cancel_while_waiting();
};

void TestSerAutoSequence::fr_without_fw_is_dropped() {
    Rig r;
    const QByteArray bank = pattern(1000, 5);
    r.put(r.bin() + "bank.bin", bank);
    // FR without FW has nothing to compare with, so the firmware status is expected to be
    // Not_Used.
    QCOMPARE(r.run({"COM3", "NO", "FR", "PW", "PR", r.fw(), r.bin()}), exit_code::Ok);
    QCOMPARE(r.status, (QList<int>{1, Not_Used, Ok}));
    QCOMPARE(r.dev->program.mid(0x24000, 1000), bank);
    // 0x4000 is where firmware is written, so an unchanged 0xFF there shows that only the project
    // range was touched.
    QCOMPARE(r.dev->program.at(0x4000), char(0xFF));
    QVERIFY(r.lastReadback.startsWith(r.bin() + "ParGen_"));
    QVERIFY(r.lastReadback.endsWith(".b79"));
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::small_images_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("writes");
    QTest::addColumn<int>("reads");
    // Blocks are 128 bytes, so 300 bytes need 128 + 128 + 44, which makes three writes and three
    // reads.
    QTest::newRow("300 bytes: three blocks") << 300 << 3 << 3;
    // A size of 0 makes the read cover the whole firmware range: 1024 blocks of 128 bytes are
    // 0x20000 bytes, from 0x4000 to 0x23FFF. The comparison still succeeds, as an empty source has
    // no byte that could differ.
    QTest::newRow("empty image reads the whole range") << 0 << 1 << 1024;
}

void TestSerAutoSequence::small_images() {
    QFETCH(int, size);
    QFETCH(int, writes);
    QFETCH(int, reads);
    Rig r;
    r.put(r.fw(), pattern(size, 1));
    QCOMPARE(r.run({"COM3", "FW", "FR", "NO", "NO", r.fw(), r.bin()}), exit_code::Ok);
    QCOMPARE(r.status, (QList<int>{1, Ok, Not_Used}));
    QCOMPARE(r.writes(), writes);
    QCOMPARE(r.reads(), reads);
    QCOMPARE(r.dev->program.mid(0x4000, size), pattern(size, 1));
    QVERIFY(r.lastReadback.startsWith(r.dir.filePath("USB")));
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::missing_files_data() {
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<bool>("slash");
    QTest::addColumn<QList<int>>("status");
    QTest::addColumn<int>("code");
    // The project status stays at Waiting because a firmware failure skips that phase, although
    // bank.bin is present.
    QTest::newRow("no firmware: project skipped")
        << false << true << QList<int>{1, File_Missing, Waiting} << exit_code::Firmware_Failed;
    // Without the separator the joined path ends in "binbank.bin", which does not exist.
    QTest::newRow("folder without its separator")
        << true << false << QList<int>{1, Ok, File_Missing} << exit_code::Project_Failed;
}

void TestSerAutoSequence::missing_files() {
    QFETCH(bool, firmware);
    QFETCH(bool, slash);
    QFETCH(QList<int>, status);
    QFETCH(int, code);
    Rig r;
    if (firmware)
        r.put(r.fw(), pattern(256, 2));
    r.put(r.bin() + "bank.bin", pattern(256, 3));
    QString folder = r.bin();
    if (!slash)
        folder.chop(1);
    QCOMPARE(r.run({"COM3", "FW", "NO", "PW", "PR", r.fw(), folder}), code);
    QCOMPARE(r.status, status);
    // The 256 firmware bytes make two blocks; the project adds no write in either row.
    QCOMPARE(r.writes(), firmware ? 2 : 0);
}

void TestSerAutoSequence::readback_mismatch_skips_project() {
    Rig r;
    r.put(r.fw(), pattern(512, 4));
    r.put(r.bin() + "bank.bin", pattern(256, 3));
    // The third block reads back differently from what was written, with a good checksum.
    r.dev->shape = [](int, const QByteArray &frame, const QByteArray &reply) {
        // 0x4100 is 0x4000 plus two blocks of 128 bytes. The read itself succeeds, so only the
        // file comparison can notice the change.
        return frame.startsWith("0000410003") ? boot::encodeDataReply(QByteArray(128, 0x55)) : reply;
    };
    QCOMPARE(r.run({"COM3", "FW", "FR", "PW", "PR", r.fw(), r.bin()}), exit_code::Firmware_Failed);
    QCOMPARE(r.status, (QList<int>{1, Error_After_Read, Waiting}));
    // 512 bytes are four blocks, so no project block was sent.
    QCOMPARE(r.writes(), 4);
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::silent_device_ends_in_error() {
    Rig r;
    r.put(r.fw(), pattern(1024, 4));
    r.put(r.bin() + "bank.bin", pattern(256, 3));
    r.dev->shape = [](int i, const QByteArray &, const QByteArray &reply) {
        // An empty reply stands for silence. Replies 0 to 2 pass, so three blocks are accepted
        // before the device goes quiet.
        return i < 3 ? reply : QByteArray();
    };
    QCOMPARE(r.run({"COM3", "FW", "FR", "PW", "PR", r.fw(), r.bin()}), exit_code::Firmware_Failed);
    QCOMPARE(r.status, (QList<int>{1, Error, Waiting}));
    // Three accepted blocks, then the fourth is sent until the limit of failures is reached.
    QCOMPARE(r.writes(), 3 + r.settings.Link.Max_Block_Failures);
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::port_not_opened() {
    Rig r;
    r.dev->refuse_open = true;
    r.put(r.fw(), pattern(256, 2));
    QCOMPARE(r.run({"COM3", "FW", "FR", "PW", "PR", r.fw(), r.bin()}), exit_code::Not_Found);
    // Both phases were requested but never began, so they remain at Waiting.
    QCOMPARE(r.status, (QList<int>{2, Waiting, Waiting}));
    QCOMPARE(Init_Status_Text(r.status[0]).text, QString("Device Not Found"));
}

void TestSerAutoSequence::readback_goes_to_temp_when_folder_takes_no_file() {
    Rig r;
    r.put(r.fw(), pattern(300, 6));
    QCOMPARE(r.run({"COM3", "FW", "FR", "NO", "NO", r.fw(), r.bin()},
                   [](Auto_Sequence &s) { s.Folder_Writable = [](const QString &) { return false; }; }),
             exit_code::Ok);
    QCOMPARE(QFileInfo(r.lastReadback).absolutePath(), QFileInfo(r.tmp.path()).absoluteFilePath());
    QVERIFY(!r.leftovers());
}

void TestSerAutoSequence::cancel_while_waiting() {
    Rig r;
    // 64 KiB are 512 blocks. With at least 2 ms per reply the read lasts over a second, so a
    // cancel 30 ms after it begins lands in the middle of it.
    r.put(r.fw(), pattern(64 * 1024, 6));
    r.dev->shape = [](int, const QByteArray &, const QByteArray &reply) {
        QThread::msleep(2);
        return reply;
    };
    QCOMPARE(r.run({"COM3", "FW", "FR", "NO", "NO", r.fw(), r.bin()},
                   [](Auto_Sequence &s) {
                       QObject::connect(&s, &Auto_Sequence::statusChanged, &s, [&s](int, int f, int) {
                           if (f == Reading)
                               QTimer::singleShot(30, &s, [&s] { s.Cancel(); });
                       });
                   }),
             exit_code::Closed);
    // Cancel leaves the statuses as they were, so Reading proves the run was cut during the
    // read-back; the check for leftovers then shows that the partial file was removed.
    QCOMPARE(r.status[1], Reading);
    QVERIFY(!r.leftovers());
}

QTEST_GUILESS_MAIN(TestSerAutoSequence)
#include "tst_ser_auto_sequence.moc"
