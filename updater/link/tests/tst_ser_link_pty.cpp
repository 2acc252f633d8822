#include "devsim/testing/devsim_process.h"
#include "updater/link/link_observer.h"
#include "updater/link/tarm_ser.h"
#include "updater/link/tcp_transport.h"
#include "updater/link/testing/flooding_server.h"
#include "updater/link/testing/image_files.h"
#include "updater/link/testing/wait_idle.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;
using ser48260::testing::blocky;
using ser48260::testing::FloodingServer;
using ser48260::testing::peakResidentKiB;
using ser48260::testing::fileBytes;
using ser48260::testing::pattern;
using ser48260::testing::putFile;
using ser48260::testing::waitIdle;

namespace {

LinkSettings quick() {
    LinkSettings s;
    s.replyTimeoutMs = 300;
    s.ackSilenceMs = 300;
    s.ackTotalMs = 600;
    s.lateAnswerMs = 600;
    s.settleGapMs = 50;
    s.settleMaxMs = 3000;
    return s;
}

// Keeps the failed exchanges as "what/bytes received", e.g. "short reply/257".
class FailureList : public LinkObserver {
public:
    void operationStarted(const Operation &) override {}
    void exchangeFailed(const FailedExchange &failed) override {
        const QMutexLocker lock(&m_mutex);
        m_failures << QStringLiteral("%1/%2").arg(linkFailureText(failed.failure)).arg(failed.reply.size());
    }
    void lateReplyDiscarded(quint32, const QByteArray &) override {}
    void operationEnded(qint32, int, int) override {}
    QStringList failures() {
        const QMutexLocker lock(&m_mutex);
        return m_failures;
    }

private:
    QMutex m_mutex;
    QStringList m_failures;
};

// The whole program memory, each block told from the others by its last two bytes alone.
QByteArray blockyProgram() {
    return blocky(0x28000 / 128, 5);
}

} // namespace

class TestSerLinkPty : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void write_and_read_back_data();
    void write_and_read_back();
    void bad_checksums_still_succeed();
    void silent_device_ends_in_failure();
    void closed_port_ends_in_failure();
    void init_replaces_earlier_link();
    void missing_port();
    void over_tcp();
    void flooding_device_fails_with_bounded_memory_data();
    void flooding_device_fails_with_bounded_memory();
    void late_reply_read_stores_device_memory_data();
    void late_reply_read_stores_device_memory();
    void tcp_reply_in_pieces_is_taken_whole_data();
    void tcp_reply_in_pieces_is_taken_whole();
    void late_acknowledgement_never_credits_next_block_data();
    void late_acknowledgement_never_credits_next_block();
    void every_acknowledgement_late_is_no_write();
    void late_answer_is_not_taken_by_next_operation();
};

void TestSerLinkPty::write_and_read_back_data() {
    QTest::addColumn<QString>("ackEnd");
    QTest::addColumn<bool>("onCR");
    for (const char *end : {"cr", "crlf", "none"})
        for (bool onCR : {false, true})
            QTest::addRow("%s%s", end, onCR ? " taken at CR" : "") << QString(end) << onCR;
}

void TestSerLinkPty::write_and_read_back() {
    QFETCH(QString, ackEnd);
    QFETCH(bool, onCR);
    DevsimProcess sim;
    QVERIFY2(sim.start({"--ack-end", ackEnd}), qPrintable(sim.errorText()));
    LinkSettings s = quick();
    s.ackEndsOnCR = onCR;
    Tarm_SER link(sim.ptyPath(), s);
    QVERIFY(link.waitOpened(5000));
    QCOMPARE(link.Port_Open.load(), 1); // DTR on a pseudo-terminal is no failure

    QTemporaryDir dir;
    const QByteArray data = pattern(300, 1);
    putFile(dir.filePath("w.bin"), data);
    link.File_Name = dir.filePath("w.bin");
    QCOMPARE(link.Write_Ext_Mem(boot::varRange), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(link.Error_Flag.load(), quint8(0));

    link.File_Name = dir.filePath("r.bin");
    QCOMPARE(link.Read_Ext_Mem(boot::varRange, 300), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(fileBytes(dir.filePath("r.bin")), data + QByteArray(84, '\0'));

    QVERIFY(sim.dump("external", dir.filePath("d.bin"), 0x10000, 0x1017F));
    QCOMPARE(fileBytes(dir.filePath("d.bin")), data + QByteArray(84, '\0'));
    QCOMPARE(sim.stop(), 0);
}

void TestSerLinkPty::bad_checksums_still_succeed() {
    DevsimProcess sim;
    QVERIFY2(sim.start({"--bad-checksum", "2,5,6", "--split", "4", "--split-pause", "2"}),
             qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick());
    QVERIFY(link.waitOpened(5000));
    QTemporaryDir dir;
    link.File_Name = dir.filePath("r.bin");
    QCOMPARE(link.Read_Prog_Mem(boot::projectRange, 1024), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(link.Error_Flag.load(), quint8(1));
    QCOMPARE(fileBytes(dir.filePath("r.bin")), QByteArray(1024, char(0xFF)));
}

void TestSerLinkPty::silent_device_ends_in_failure() {
    DevsimProcess sim;
    QVERIFY2(sim.start({"--silent-from", "3"}), qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick());
    QVERIFY(link.waitOpened(5000));
    QTemporaryDir dir;
    putFile(dir.filePath("w.bin"), pattern(4096, 2));
    link.File_Name = dir.filePath("w.bin");
    QCOMPARE(link.Write_Prog_Mem(boot::firmwareRange), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Failed));
    QCOMPARE(link.Block_Count.load(), 2);
    QCOMPARE(link.State.load(), 0);
}

void TestSerLinkPty::closed_port_ends_in_failure() {
    DevsimProcess sim;
    QVERIFY2(sim.start({"--close-at", "4"}), qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick());
    QVERIFY(link.waitOpened(5000));
    QTemporaryDir dir;
    link.File_Name = dir.filePath("r.bin");
    QCOMPARE(link.Read_Prog_Mem(boot::firmwareRange, 0), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Failed));
    QCOMPARE(link.Block_Count.load(), 3);
    QCOMPARE(link.Port_Open.load(), 0); // the line broke, not just a silent device
}

void TestSerLinkPty::init_replaces_earlier_link() {
    DevsimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    for (int round = 0; round < 2; ++round) {
        Tarm_SER link(sim.ptyPath(), quick());
        QVERIFY(link.waitOpened(5000));
        QCOMPARE(link.Port_Open.load(), 1);
        link.File_Name = dir.filePath("r.bin");
        QCOMPARE(link.Read_Prog_Mem(boot::projectRange, 128), Tarm_SER::Started);
        QVERIFY(waitIdle(link));
        QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    }
}

void TestSerLinkPty::missing_port() {
    QTemporaryDir dir;
    Tarm_SER link(dir.filePath("no-such-port"), quick());
    QVERIFY(link.waitOpened(5000));
    QCOMPARE(link.Port_Open.load(), 0);
    QCOMPARE(link.Erase_Ext_Mem(), Tarm_SER::noPort);
}

void TestSerLinkPty::over_tcp() {
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    const quint16 port = sim.tcpPort();
    Tarm_SER link(
        "tcp", [port] { return std::make_unique<TcpTransport>("127.0.0.1", port); }, quick());
    QVERIFY(link.waitOpened(5000));
    QCOMPARE(link.Port_Open.load(), 1);
    QTemporaryDir dir;
    putFile(dir.filePath("w.bin"), pattern(2000, 3));
    link.File_Name = dir.filePath("w.bin");
    QCOMPARE(link.Write_Prog_Mem(boot::projectRange), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(link.Erase_Ext_Mem(), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QVERIFY(sim.dump("program", dir.filePath("d.bin"), 0x24000, 0x24000 + 1999));
    QCOMPARE(fileBytes(dir.filePath("d.bin")), pattern(2000, 3));
}

void TestSerLinkPty::flooding_device_fails_with_bounded_memory_data() {
    QTest::addColumn<bool>("write");
    QTest::addColumn<QByteArray>("chunk");
    const QByteArray digits = QByteArray("0123456789ABCDEF").repeated(4096);
    QTest::newRow("write, hex digits") << true << digits;
    QTest::newRow("read, hex digits") << false << digits;
    QTest::newRow("write, line ends") << true << QByteArray("\r\n").repeated(32768);
    QTest::newRow("read, line ends") << false << QByteArray("\r\n").repeated(32768);
}

// A device that sends without end, faster than any line: the operation fails as against a silent
// device, and what it sent is never held beyond a small bound.
void TestSerLinkPty::flooding_device_fails_with_bounded_memory() {
    QFETCH(bool, write);
    QFETCH(QByteArray, chunk);
    const qint64 before = peakResidentKiB();
    QVERIFY(before > 0);
    FloodingServer device(chunk);
    const quint16 port = device.port();
    QVERIFY(port != 0);
    QTemporaryDir dir;
    {
        Tarm_SER link(
            "tcp", [port] { return std::make_unique<TcpTransport>("127.0.0.1", port); }, quick());
        QVERIFY(link.waitOpened(5000));
        QCOMPARE(link.Port_Open.load(), 1);
        putFile(dir.filePath("w.bin"), pattern(4096, 2));
        link.File_Name = dir.filePath(write ? "w.bin" : "r.bin");
        QCOMPARE(write ? link.Write_Prog_Mem(boot::firmwareRange) : link.Read_Prog_Mem(boot::firmwareRange, 4096),
                 Tarm_SER::Started);
        QVERIFY(waitIdle(link));
        QCOMPARE(link.lastResult.load(), int(Tarm_SER::Failed));
        QCOMPARE(link.Block_Count.load(), 0);
    }
    // It did flood: far past the 4 KiB the link holds. How far depends on how soon the link gave
    // up and how much processor the sender had meanwhile (a few MB here, less on a busy machine).
    QVERIFY2(device.bytesSent() > 64 * 1024, qPrintable(QString("sent %1 bytes").arg(device.bytesSent())));
#ifndef __SANITIZE_ADDRESS__
    // Generous: a link that keeps what it is sent grows by hundreds of MB here. Not under
    // AddressSanitizer, which keeps every freed buffer in quarantine (256 MB), so the resident
    // size measures the quarantine, not the link.
    const qint64 grown = peakResidentKiB() - before;
    QVERIFY2(grown < 32 * 1024, qPrintable(QString("peak resident memory grew by %1 KiB").arg(grown)));
#endif
}

void TestSerLinkPty::late_reply_read_stores_device_memory_data() {
    QTest::addColumn<QStringList>("faults");
    const QStringList late{"--wire", "--late-reply", "3:600"};
    QTest::newRow("one reply 0.6 s late") << late;
    QTest::newRow("byte by byte") << late + QStringList{"--split", "300"};
    QTest::newRow("byte by byte with pauses") << late + QStringList{"--split", "300", "--split-pause", "1"};
    QTest::newRow("two late in a row") << QStringList{"--wire", "--late-reply", "3:600,4:900"};
    QTest::newRow("1.2 s late, in pieces")
        << QStringList{"--wire", "--late-reply", "5:1200", "--split", "4", "--split-pause", "3"};
    QTest::newRow("late and spoilt") << QStringList{"--wire", "--late-reply", "3:650", "--bad-checksum",
                                                    "3,4"};
    // Past the link's allowance: taken as lost, it arrives during the repeated frame's wait with
    // the repeated frame's own answer on its heels.
    QTest::newRow("later than the late allowance") << QStringList{"--wire", "--late-reply", "3:1800"};
}

// The device holds a known image and one of its replies starts after the link's time-out, while
// the line runs at wire speed: the file read must equal the device's memory byte for byte.
void TestSerLinkPty::late_reply_read_stores_device_memory() {
    QFETCH(QStringList, faults);
    QTemporaryDir dir;
    const QByteArray memory = blockyProgram();
    putFile(dir.filePath("device.bin"), memory);
    DevsimProcess sim;
    QVERIFY2(sim.start(faults + QStringList{"--load-program", dir.filePath("device.bin")}),
             qPrintable(sim.errorText()));
    LinkSettings s;        // the device's own time-outs: 0.5 s for a data reply
    s.lateAnswerMs = 1000; // half the usual allowance, so a row can go past it
    Tarm_SER link(sim.ptyPath(), s);
    QVERIFY(link.waitOpened(5000));
    link.File_Name = dir.filePath("read.bin");
    QCOMPARE(link.Read_Prog_Mem(boot::firmwareRange, 16 * 128), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(link.Error_Flag.load(), quint8(1)); // the late reply failed its block once
    QCOMPARE(fileBytes(dir.filePath("read.bin")), memory.mid(0x4000, 16 * 128));
    QCOMPARE(sim.stop(), 0);
}

void TestSerLinkPty::tcp_reply_in_pieces_is_taken_whole_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("firstFailure"); // empty: none
    QTest::newRow("1 ms pieces at wire speed") << QStringList{"--wire", "--wire-slice", "1"} << "";
    QTest::newRow("20 pieces, 5 ms apart") << QStringList{"--split", "20", "--split-pause", "5"} << "";
    // What arrived short of the whole reply must reach the link, or it would see no answer at all.
    QTest::newRow("one byte short") << QStringList{"--drop-byte", "2"} << "short reply/257";
    QTest::newRow("one byte short, in pieces")
        << QStringList{"--drop-byte", "2", "--split", "20", "--split-pause", "5"} << "short reply/257";
    QTest::newRow("0.6 s late, in pieces")
        << QStringList{"--late-reply", "2:600", "--split", "4", "--split-pause", "3"} << "time-out/0";
}

// Over TCP the link waits for a data reply's known length at once; pieces, a short reply and a
// late one must come out as they do when it wakes for every piece.
void TestSerLinkPty::tcp_reply_in_pieces_is_taken_whole() {
    QFETCH(QStringList, faults);
    QFETCH(QString, firstFailure);
    QTemporaryDir dir;
    const QByteArray memory = blockyProgram();
    putFile(dir.filePath("device.bin"), memory);
    DevsimProcess sim;
    QVERIFY2(sim.start(faults + QStringList{"--tcp", "0", "--load-program", dir.filePath("device.bin")}),
             qPrintable(sim.errorText()));
    const quint16 port = sim.tcpPort();
    LinkSettings s; // the device's own time-outs: 0.5 s for a data reply
    s.lateAnswerMs = 1000;
    Tarm_SER link(
        "tcp", [port] { return std::make_unique<TcpTransport>("127.0.0.1", port); }, s);
    QVERIFY(link.waitOpened(5000));
    const auto failures = std::make_shared<FailureList>();
    link.setObserver(failures);
    link.File_Name = dir.filePath("read.bin");
    QCOMPARE(link.Read_Prog_Mem(boot::firmwareRange, 4 * 128), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(fileBytes(dir.filePath("read.bin")), memory.mid(0x4000, 4 * 128));
    QCOMPARE(failures->failures().value(0), firstFailure);
    QCOMPARE(sim.stop(), 0);
}

void TestSerLinkPty::late_acknowledgement_never_credits_next_block_data() {
    QTest::addColumn<QStringList>("faults");
    // Frame 3 (block 2) is acknowledged after the wait gave up, so block 2 goes again as frame 4,
    // whose acknowledgement comes a little late too; frame 5 (block 3) is lost on the line. A
    // link that credits answers one frame late reports block 3 written although it never was.
    const QStringList late{"--wire", "--late-reply", "3:400,4:60", "--lose-frame", "5"};
    QTest::newRow("acknowledgement ends CR") << late;
    QTest::newRow("acknowledgement ends CR LF") << late + QStringList{"--ack-end", "crlf"};
    QTest::newRow("acknowledgement with no line end") << late + QStringList{"--ack-end", "none"};
    QTest::newRow("byte by byte") << late + QStringList{"--split", "8", "--split-pause", "2"};
    // Past the link's late allowance (0.6 s after giving up): frame 3's acknowledgement comes
    // during frame 4's wait, frame 4's own right behind it.
    QTest::newRow("later than the late allowance")
        << QStringList{"--wire", "--late-reply", "3:1000", "--lose-frame", "5"};
}

void TestSerLinkPty::late_acknowledgement_never_credits_next_block() {
    QFETCH(QStringList, faults);
    DevsimProcess sim;
    QVERIFY2(sim.start(faults), qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick()); // an acknowledgement is given up after 0.3 s of silence
    QVERIFY(link.waitOpened(5000));
    QTemporaryDir dir;
    const QByteArray data = pattern(8 * 128, 5);
    putFile(dir.filePath("w.bin"), data);
    link.File_Name = dir.filePath("w.bin");
    QCOMPARE(link.Write_Prog_Mem(boot::projectRange), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(link.Error_Flag.load(), quint8(1));
    QVERIFY(sim.dump("program", dir.filePath("d.bin"), 0x24000, 0x24000 + 8 * 128 - 1));
    QCOMPARE(fileBytes(dir.filePath("d.bin")), data);
    QCOMPARE(sim.stop(), 0);
}

// No acknowledgement ever comes in time: each one arrives after the wait gave up, so none is
// this block's own and the write can only fail.
void TestSerLinkPty::every_acknowledgement_late_is_no_write() {
    DevsimProcess sim;
    QVERIFY2(sim.start({"--wire", "--late-acks", "400"}), qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick());
    QVERIFY(link.waitOpened(5000));
    QTemporaryDir dir;
    putFile(dir.filePath("w.bin"), pattern(4 * 128, 6));
    link.File_Name = dir.filePath("w.bin");
    QCOMPARE(link.Write_Prog_Mem(boot::projectRange), Tarm_SER::Started);
    QVERIFY(waitIdle(link, 30000));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Failed));
    QCOMPARE(link.Block_Count.load(), 0);
    QCOMPARE(sim.stop(), 0);
}

// An erase whose acknowledgement comes after the wait gave up, then at once a read: the late
// acknowledgement must not become the start of the read's first reply.
void TestSerLinkPty::late_answer_is_not_taken_by_next_operation() {
    QTemporaryDir dir;
    const QByteArray memory = blockyProgram();
    putFile(dir.filePath("device.bin"), memory);
    DevsimProcess sim;
    QVERIFY2(sim.start({"--wire", "--late-reply", "1:450", "--load-program", dir.filePath("device.bin")}),
             qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick());
    QVERIFY(link.waitOpened(5000));
    QCOMPARE(link.Erase_Ext_Mem(), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Failed));
    link.File_Name = dir.filePath("read.bin");
    QCOMPARE(link.Read_Prog_Mem(boot::projectRange, 4 * 128), Tarm_SER::Started);
    QVERIFY(waitIdle(link));
    QCOMPARE(link.lastResult.load(), int(Tarm_SER::Done));
    QCOMPARE(link.Error_Flag.load(), quint8(0));
    QCOMPARE(fileBytes(dir.filePath("read.bin")), memory.mid(0x24000, 4 * 128));
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestSerLinkPty)
#include "tst_ser_link_pty.moc"
