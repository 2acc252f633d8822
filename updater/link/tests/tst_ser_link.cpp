/*
 * Runs reads, writes, erases and cancels of Tarm_SER against an in-memory FakeDevice and checks
 * the outcome, the frames sent and the bytes that end up in the device or the file. Each test
 * builds its own Rig, plants a fault through the device's fields where it needs one, sets
 * File_Name for a transfer and starts an operation. A start call returns a status at once while
 * the work goes on in the background, so the tests wait with idle() before they judge the final
 * result, the counters or the file. Device fields are changed only while no operation runs.
 */
#include "boot_protocol/host_frames.h"
#include "updater/link/tarm_ser.h"
#include "updater/link/testing/fake_device_transport.h"
#include "updater/link/testing/image_files.h"
#include "updater/link/testing/wait_idle.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;
using ser48260::testing::FakeDevice;
using ser48260::testing::FakeDeviceTransport;
using ser48260::testing::fileBytes;
using ser48260::testing::pattern;
using ser48260::testing::putFile;

namespace {

// Short waits, because tests with a silent device sit them out repeatedly: a try without an answer
// costs the reply time-out and then up to the late allowance, and all tries together must fit into
// the 10 s of Rig::idle(). Fields not set here, such as maxBlockFailures, keep their defaults.
LinkSettings quick() {
    LinkSettings s;
    s.replyTimeoutMs = 100;
    s.ackSilenceMs = 150;
    s.ackTotalMs = 300;
    s.quietGapMs = 5;
    s.erasePauseMs = 5;
    s.lateAnswerMs = 150;
    s.settleGapMs = 20;
    s.settleMaxMs = 500;
    return s;
}

// One link wired to one fake device, with a temporary folder for its files. Members are destroyed
// in reverse order, so the link goes first, while the folder and the device still exist; keep link
// declared last.
struct Rig {
    std::shared_ptr<FakeDevice> dev = std::make_shared<FakeDevice>();
    QTemporaryDir dir;
    std::unique_ptr<Tarm_SER> link;

    explicit Rig(const LinkSettings &s = quick(), bool refuse = false) {
        // Must be set before the link is built, since the link starts to open its port on
        // construction.
        dev->refuseOpen = refuse;
        auto d = dev;
        // The factory holds its own shared pointer, so the transport it makes and the test look at
        // the same device.
        link = std::make_unique<Tarm_SER>(
            "fake", [d] { return std::make_unique<FakeDeviceTransport>(d); }, s);
        // The result is not checked here, so a test with a refused port gets its Rig too and looks
        // at Port_Open itself.
        link->waitOpened(5000);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Waits for the link to drop back to idle; false when it did not within the bound.
    bool idle(int ms = 10000) { return ser48260::testing::waitIdle(*link, ms); }
    // Copies the list under the device's lock, since the link may be adding frames at the same
    // time.
    QList<QByteArray> frames() {
        std::lock_guard lock(dev->m);
        return dev->frames;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared, and a slot named like a test plus _data
// supplies that test's rows, so the two names must be kept in step.
class TestSerLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_whole_range();
    void read_of_given_length();
    void writes_file_in_padded_blocks_data();
    void writes_file_in_padded_blocks();
    void bad_replies_are_retried_data();
    void bad_replies_are_retried();
    void failing_block_ends_operation_data();
    void failing_block_ends_operation();
    void acknowledgement_endings_data();
    void acknowledgement_endings();
    void chattering_line_ends_ack_wait();
    void line_lost_mid_transfer();
    void start_while_busy();
    void start_without_port_posts_nothing();
    void file_errors();
    void cancel_closes_file_and_frees_link();
    void erase_and_reset();
    void cancel_while_waiting_for_a_late_answer();
};

void TestSerLink::reads_whole_range() {
    Rig r;
    const QByteArray image = pattern(16384, 7);
    r.dev->program.replace(boot::projectRange.start, image.size(), image);
    r.link->File_Name = r.path("p.bin");
    // Length 0 asks for the range up to its end: 16384 bytes, which is 128 blocks of 128.
    QCOMPARE(r.link->Read_Prog_Mem(boot::projectRange, 0), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(fileBytes(r.path("p.bin")), image);
    // The address ends one past the last byte read: the last block starts at 0x27F80, and 0x80
    // more gives 0x28000.
    QCOMPARE(r.link->Cur_Addr.load(), 0x28000u);
    QCOMPARE(r.link->Block_Count.load(), 128);
    QCOMPARE(r.link->Error_Flag.load(), quint8(0));
    const auto frames = r.frames();
    QCOMPARE(frames.size(), 128);
    // A read frame is 00, the address in six hex digits, 03, the length 0080 (128 bytes) and a CR.
    QCOMPARE(frames.first(), QByteArray("00024000030080\r"));
    QCOMPARE(frames.last(), QByteArray("00027F80030080\r"));
}

void TestSerLink::read_of_given_length() {
    Rig r;
    r.link->File_Name = r.path("p.bin");
    QCOMPARE(r.link->Read_Prog_Mem(boot::projectRange, 200), Tarm_SER::Started);
    QVERIFY(r.idle());
    // The length is rounded up to whole blocks: 200 bytes take two frames, and the file gets all
    // 256 bytes.
    QCOMPARE(fileBytes(r.path("p.bin")).size(), 256);
    QCOMPARE(r.frames(), (QList<QByteArray>{"00024000030080\r", "00024080030080\r"}));
}

void TestSerLink::writes_file_in_padded_blocks_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("frames");
    QTest::newRow("300 bytes") << 300 << 3;
    QTest::newRow("exactly one block") << 128 << 1;
    QTest::newRow("empty file sends one block of zeros") << 0 << 1;
}

void TestSerLink::writes_file_in_padded_blocks() {
    QFETCH(int, size);
    QFETCH(int, frames);
    Rig r;
    const QByteArray data = pattern(size, 7);
    putFile(r.path("w.bin"), data);
    r.link->File_Name = r.path("w.bin");
    // Starts at -1 so that the 0 expected for an empty file can only come from the call.
    qint64 reported = -1;
    QCOMPARE(r.link->Write_Prog_Mem(boot::projectRange, &reported), Tarm_SER::Started);
    QCOMPARE(reported, qint64(size));
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Done));
    const auto sent = r.frames();
    QCOMPARE(sent.size(), frames);
    for (int i = 0; i < frames; ++i) {
        QCOMPARE(sent[i].size(), boot::blockWriteFrameLen);
        // Compares the head only, which is the read frame's layout with 02 in place of 03. Block 1
        // of a write is at 0x24080, so its frame starts with 00024080020080.
        QCOMPARE(sent[i].left(14),
                 QByteArray("00") +
                     QByteArray::number(0x24000 + 128 * i, 16).toUpper().rightJustified(6, '0') + "020080");
    }
    // The last block is filled up with zeros: 300 bytes go out as 3 blocks, 384 bytes, of which 84
    // are padding. The empty file gives 128 zeros.
    QByteArray expect = data;
    expect.append(frames * 128 - size, '\0');
    QCOMPARE(r.dev->program.mid(0x24000, frames * 128), expect);
    QCOMPARE(r.link->Error_Flag.load(), quint8(0));
}

void TestSerLink::bad_replies_are_retried_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("bad checksum") << "checksum";
    QTest::newRow("last character not hex") << "lastchar";
    QTest::newRow("short reply") << "short";
    QTest::newRow("garbled digit keeping the checksum") << "garble";
    QTest::newRow("stale bytes after the reply") << "trailing";
    QTest::newRow("negative acknowledgement") << "nak";
    QTest::newRow("late LF of the previous reply first") << "leadlf";
}

void TestSerLink::bad_replies_are_retried() {
    QFETCH(QString, fault);
    Rig r;
    const QByteArray image = pattern(1024, 3);
    r.dev->program.replace(0x24000, image.size(), image);
    // Every third frame is spoilt.
    r.dev->shape = [fault](int i, const QByteArray &, const QByteArray &reply) -> QByteArray {
        // Spoilt frames are never neighbours (1, 4, 7 and so on), so the repeat of a spoilt frame
        // gets a good reply and no block comes near the retry bound.
        if (i % 3 != 1)
            return reply;
        QByteArray b = reply;
        // A data reply is 258 characters, 256 hex digits for 128 bytes and two for the checksum.
        // The size thus tells it from an acknowledgement, and some faults touch only one of the
        // two.
        if (fault == "checksum" && b.size() == 258)
            b[257] = b[257] == '0' ? '1' : '0';
        else if (fault == "lastchar" && b.size() == 258)
            b[257] = 'g';
        else if (fault == "short")
            b.chop(3);
        else if (fault == "garble" && b.size() == 258)
            b[10] = 'x'; // skipped digit: the rest shifts, the count no longer fits
        else if (fault == "trailing")
            b += "00024000030080\r";
        else if (fault == "leadlf")
            b.prepend("\n");
        else if (fault == "nak" && b.size() < 258)
            b.replace(3, 4, "ERR!");
        return b;
    };
    r.link->File_Name = r.path("p.bin");
    QCOMPARE(r.link->Read_Prog_Mem(boot::projectRange, 1024), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(fileBytes(r.path("p.bin")), image);

    putFile(r.path("w.bin"), pattern(640, 9));
    r.link->File_Name = r.path("w.bin");
    QCOMPARE(r.link->Write_Prog_Mem(boot::projectRange), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(r.dev->program.mid(0x24000, 640), pattern(640, 9));
    // The flag is that of the write alone, as a new operation does not inherit it. A stray LF in
    // front must not cost a retry, while a refused block must leave the flag set even though the
    // write succeeds.
    if (fault == "leadlf")
        QCOMPARE(r.link->Error_Flag.load(), quint8(0));
    if (fault == "nak")
        QCOMPARE(r.link->Error_Flag.load(), quint8(1));
}

void TestSerLink::failing_block_ends_operation_data() {
    QTest::addColumn<bool>("write");
    QTest::newRow("read") << false;
    QTest::newRow("write") << true;
}

// A device that falls silent from the third frame on: the link gives up after the retry bound.
void TestSerLink::failing_block_ends_operation() {
    QFETCH(bool, write);
    Rig r;
    r.dev->shape = [](int i, const QByteArray &, const QByteArray &reply) {
        return i < 2 ? reply : QByteArray();
    };
    putFile(r.path("w.bin"), pattern(1024, 7));
    r.link->File_Name = r.path("w.bin");
    QCOMPARE(write ? r.link->Write_Prog_Mem(boot::firmwareRange)
                   : r.link->Read_Prog_Mem(boot::firmwareRange, 0),
             Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Failed));
    QCOMPARE(r.link->Error_Flag.load(), quint8(1));
    QCOMPARE(r.link->Block_Count.load(), 2);
    // The first two blocks take one frame each; the third is sent maxBlockFailures times and then
    // ends the operation.
    QCOMPARE(r.frames().size(), 2 + quick().maxBlockFailures);
    // Silence alone does not close the port, unlike a lost line.
    QCOMPARE(r.link->Port_Open.load(), 1);
}

void TestSerLink::acknowledgement_endings_data() {
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<bool>("onCR");
    QTest::addColumn<bool>("good");
    // Every answer is tried with both ways of ending the wait. The rows pin the rule that O.K.
    // with both dots must stand at positions 3 to 6, whatever the three characters before it: "02
    // O.K." and "ACKO.K." pass, while "ACKO.K" plus CR has the CR where the last dot belongs.
    for (bool onCR : {false, true}) {
        const char *m = onCR ? " (at CR)" : " (quiet gap)";
        QTest::addRow("CR%s", m) << QByteArray("02 O.K.\r") << onCR << true;
        QTest::addRow("CR LF%s", m) << QByteArray("02 O.K.\r\n") << onCR << true;
        QTest::addRow("no line end%s", m) << QByteArray("02 O.K.") << onCR << true;
        QTest::addRow("OK without dots%s", m) << QByteArray("02 OK  \r") << onCR << false;
        QTest::addRow("O.K. at position 0%s", m) << QByteArray("O.K.\r") << onCR << false;
        QTest::addRow("ACKO.K without its final dot%s", m) << QByteArray("ACKO.K") << onCR << false;
        QTest::addRow("ACKO.K CR without its final dot%s", m) << QByteArray("ACKO.K\r") << onCR << false;
        QTest::addRow("ACKO.K.%s", m) << QByteArray("ACKO.K.") << onCR << true;
    }
}

void TestSerLink::acknowledgement_endings() {
    QFETCH(QByteArray, ack);
    QFETCH(bool, onCR);
    QFETCH(bool, good);
    LinkSettings s = quick();
    s.ackEndsOnCR = onCR;
    Rig r(s);
    r.dev->piece = 3; // the answer trickles in
    r.dev->shape = [ack](int, const QByteArray &, const QByteArray &) { return ack; };
    putFile(r.path("w.bin"), pattern(256, 7));
    r.link->File_Name = r.path("w.bin");
    QCOMPARE(r.link->Write_Prog_Mem(boot::projectRange), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(good ? Tarm_SER::Done : Tarm_SER::Failed));
    // 256 bytes make two blocks when the answer counts as good; otherwise the first block is
    // repeated up to the bound and the second is never sent.
    QCOMPARE(r.frames().size(), good ? 2 : s.maxBlockFailures);
}

void TestSerLink::chattering_line_ends_ack_wait() {
    Rig r;
    r.dev->chatter = 1;
    r.link->File_Name = r.path("w.bin");
    // The file need only exist by the time the write starts, because that call opens it.
    putFile(r.path("w.bin"), pattern(128, 7));
    QCOMPARE(r.link->Write_Prog_Mem(boot::projectRange), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Failed));
}

void TestSerLink::line_lost_mid_transfer() {
    Rig r;
    r.dev->loseLineAt = 4;
    r.link->File_Name = r.path("p.bin");
    QCOMPARE(r.link->Read_Prog_Mem(boot::firmwareRange, 0), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Failed));
    // Blocks 0 to 3 are stored before the line goes at frame 4. The port then counts as closed, so
    // the next start is turned down with noPort.
    QCOMPARE(r.link->Block_Count.load(), 4);
    QCOMPARE(r.link->Port_Open.load(), 0);
    QCOMPARE(r.link->Read_Prog_Mem(boot::firmwareRange, 0), Tarm_SER::noPort);
}

void TestSerLink::start_while_busy() {
    Rig r;
    r.dev->piece = 1; // slow enough to catch it running
    r.link->File_Name = r.path("p.bin");
    QCOMPARE(r.link->Read_Prog_Mem(boot::firmwareRange, 0), Tarm_SER::Started);
    const quint32 end = r.link->End_Addr;
    r.link->File_Name = r.path("other.bin");
    QCOMPARE(r.link->Read_Ext_Mem(boot::PG_Range, 128), Tarm_SER::Busy);
    QCOMPARE(r.link->Erase_Ext_Mem(), Tarm_SER::Busy);
    // A refused start must leave the running read untouched: its state, end address and area stay,
    // and the file now named in File_Name is not created.
    QCOMPARE(r.link->State.load(), qint32(boot::ReqRead));
    QCOMPARE(r.link->End_Addr.load(), end);
    QCOMPARE(r.link->Area.load(), quint8(0));
    QVERIFY(!QFile::exists(r.path("other.bin")));
    r.link->Cancel_Transfer();
    QVERIFY(r.idle());
}

void TestSerLink::start_without_port_posts_nothing() {
    Rig r(quick(), true);
    QCOMPARE(r.link->Port_Open.load(), 0);
    QVERIFY(!r.link->openError().isEmpty());
    r.link->File_Name = r.path("p.bin");
    QCOMPARE(r.link->Read_Prog_Mem(boot::firmwareRange, 0), Tarm_SER::noPort);
    QCOMPARE(r.link->Erase_Ext_Mem(), Tarm_SER::noPort);
    QCOMPARE(r.link->State.load(), 0);
    // The port is checked before the file is opened, so a refused read leaves no empty file
    // behind.
    QVERIFY(!QFile::exists(r.path("p.bin")));
}

void TestSerLink::file_errors() {
    Rig r;
    QDir(r.dir.path()).mkdir("adir");
    r.link->File_Name = r.path("adir"); // a folder where the file must go
    // The file is opened within the start call, so the error comes back as its return value and no
    // frame goes out.
    QCOMPARE(r.link->Read_Prog_Mem(boot::firmwareRange, 0), Tarm_SER::fileError);
    r.link->File_Name = r.path("missing.bin");
    QCOMPARE(r.link->Write_Prog_Mem(boot::firmwareRange), Tarm_SER::fileError);
    QCOMPARE(r.link->State.load(), 0);
    QVERIFY(r.frames().isEmpty());
}

void TestSerLink::cancel_closes_file_and_frees_link() {
    Rig r;
    r.dev->shape = [](int, const QByteArray &, const QByteArray &reply) {
        // Slows the transfer: at 3 ms or more for each of 1024 blocks it lasts over 3 s, so the
        // cancel after three blocks lands in the middle.
        QThread::msleep(3);
        return reply;
    };
    r.link->File_Name = r.path("p.bin");
    QCOMPARE(r.link->Read_Prog_Mem(boot::firmwareRange, 0), Tarm_SER::Started);
    QTRY_VERIFY_WITH_TIMEOUT(r.link->Block_Count >= 3, 5000);
    r.link->Cancel_Transfer();
    // State drops to 0 within the cancel call, but the result may still be Running; idle() waits
    // for both, and only then are the block count and the file final.
    QCOMPARE(r.link->State.load(), 0);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Cancelled));
    const int blocks = r.link->Block_Count;
    QVERIFY(blocks < 1024);
    // Closed and complete up to the last stored block; the link takes the next request.
    QCOMPARE(fileBytes(r.path("p.bin")).size(), blocks * 128);
    r.link->File_Name = r.path("q.bin");
    QCOMPARE(r.link->Read_Prog_Mem(boot::projectRange, 128), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(fileBytes(r.path("q.bin")).size(), 128);
}

void TestSerLink::erase_and_reset() {
    Rig r;
    r.dev->external.fill(0x11);
    QCOMPARE(r.link->Erase_Ext_Mem(), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(r.frames(), QList<QByteArray>{"01000000040000\r"});
    QCOMPARE(r.dev->external, QByteArray(0x20000, char(0xFF)));

    r.link->Reset_Link();
    QVERIFY(r.idle());
    // The reset puts no frame on the line, so the count stays at the one erase.
    QCOMPARE(r.frames().size(), 1);

    r.dev->shape = [](int, const QByteArray &, const QByteArray &) { return QByteArray(); };
    QCOMPARE(r.link->Erase_Ext_Mem(), Tarm_SER::Started);
    QVERIFY(r.idle());
    QCOMPARE(r.link->Error_Flag.load(), quint8(1));
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Failed));
    QCOMPARE(r.frames().size(), 2); // an erase is not repeated
}

// The first read gets no answer, so the link waits out the late allowance before asking again;
// a cancel ends that wait at once, and the next operation still waits for the line to settle.
void TestSerLink::cancel_while_waiting_for_a_late_answer() {
    LinkSettings s = quick();
    s.lateAnswerMs = 60000;
    Rig r(s);
    r.dev->shape = [](int i, const QByteArray &, const QByteArray &reply) {
        return i == 0 ? QByteArray() : reply;
    };
    r.link->File_Name = r.path("p.bin");
    QCOMPARE(r.link->Read_Prog_Mem(boot::projectRange, 128), Tarm_SER::Started);
    QTRY_COMPARE_WITH_TIMEOUT(r.link->Error_Flag.load(), quint8(1), 5000);
    // Twice the 100 ms reply time-out, so a link that asked again straight away would have sent
    // its second frame by now.
    QTest::qWait(200);
    QCOMPARE(r.frames().size(), 1); // nothing goes out while the answer may still come
    r.link->Cancel_Transfer();
    QVERIFY(r.idle(5000));
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Cancelled));
    QCOMPARE(r.link->Erase_Ext_Mem(), Tarm_SER::Started);
    // Ten times the settle gap of 20 ms: the erase is still held back, because the cancelled
    // read's answer may yet arrive.
    QTest::qWait(200);
    QCOMPARE(r.frames().size(), 1);
    r.link->Cancel_Transfer();
    QVERIFY(r.idle(5000));
    QCOMPARE(r.link->lastResult.load(), int(Tarm_SER::Cancelled));
}

// Supplies main() with a core application and no GUI. The moc file included below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSerLink)
#include "tst_ser_link.moc"
