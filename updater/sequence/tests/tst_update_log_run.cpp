/*
 * Runs whole firmware updates against a simulated device and checks the log they leave. Each test
 * hands LogRun a function that may alter the device's replies; LogRun writes an image, runs the
 * automatic sequence to its end, closes the log and reads its lines back. The tests then match
 * patterns against those lines and check the exit code. Retries and failures must be told in
 * detail, while single frames appear only on request.
 */
#include "boot_protocol/device_frames.h"
#include "boot_protocol/host_frames.h"
#include "updater/link/testing/fake_device_transport.h"
#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/testing/quick_settings.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;
using ser48260::testing::FakeDevice;
using ser48260::testing::FakeDeviceTransport;

namespace {

using Shape = std::function<QByteArray(int, const QByteArray &, const QByteArray &)>;

// The step of 7 repeats after 256 bytes, so neighbouring 128-byte blocks differ in every byte and
// a block stored one place off is noticed.
QByteArray pattern(int n, int seed) {
    QByteArray b(n, 0);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

// The command and address of a frame the link sent.
boot::DeviceFrame frameOf(const QByteArray &frame) {
    return boot::parseFrame(frame).frame;
}

// A data reply (data digits, then two checksum digits) whose checksum is off.
QByteArray spoilChecksum(QByteArray reply) {
    // The last digit becomes '0', or '1' if it was '0', so it always changes. The length stays the
    // same, which makes this a bad checksum and not a short reply. The reply must not be empty.
    const qsizetype at = reply.size() - 1;
    reply[at] = reply[at] == '0' ? '1' : '0';
    return reply;
}

// One update run with its results. The device is shared with the transports and outlives the run,
// so a test can look at its memory afterwards. code stays -1 if run stops early, because a failed
// QVERIFY there returns from run alone and not from the calling test.
struct LogRun {
    std::shared_ptr<FakeDevice> dev = std::make_shared<FakeDevice>();
    QTemporaryDir dir;
    QStringList lines;
    QStringList warnings;
    int code = -1;

    // Writes a firmware image of 1000 bytes with read-back under shape, logging to logPath.
    void run(const Shape &shape, bool frames = false, const QString &logPathIn = {}) {
        dev->shape = shape;
        const QString fw = dir.filePath("fw.sim");
        QFile f(fw);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(pattern(1000, 3)), 1000);
        f.close();
        const QString logPath = logPathIn.isEmpty() ? dir.filePath("update.log") : logPathIn;
        {
            // The log lives in this inner block so that it is closed before its file is read. It
            // is declared first and thus destroyed last, after the sequence and the account that
            // use it.
            UpdateLog log({}, [this](const QString &text) { warnings.append(text); });
            log.setFramesWanted(frames);
            log.open(logPath);
            auto account = std::make_shared<UpdateAccount>(log);
            AutoSequence seq(readUpdateRequest({"COM3", "FW", "FR", "NO", "NO", fw, dir.path() + "/"}),
                             ser48260::testing::quickAutoSettings());
            auto d = dev;
            // Each link may ask for new transports, but all of them reach the same device, so what
            // was written is still there for the read-back.
            seq.makeLink = [d](const QString &port, const LinkSettings &ls) {
                return std::make_unique<Tarm_SER>(
                    port, [d] { return std::make_unique<FakeDeviceTransport>(d); }, ls);
            };
            seq.tempFolder = dir.path();
            seq.account = account;
            // The spy has to be in place before the update starts. wait counts only signals that
            // arrive while it runs, so finished must come through the event loop.
            QSignalSpy done(&seq, &AutoSequence::finished);
            seq.Auto_Update();
            QVERIFY(done.wait(20000));
            code = done.first().first().toInt();
            // The summary has to be written while the log is still open.
            account->writeSummary();
        }
        QFile in(logPath);
        // Opening may fail on purpose, when a test puts a folder at the log path; lines then stays
        // empty.
        if (in.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The pattern may match anywhere in a line, and one matching line is enough.
    bool has(const QString &pattern) const { return !lines.filter(QRegularExpression(pattern)).isEmpty(); }
};

} // namespace

class TestUpdateLogRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failures_are_told_data();
    void failures_are_told();
    void frames_on_request();
    void unwritable_log_keeps_the_update();
};

void TestUpdateLogRun::failures_are_told_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("expected"); // patterns, each on some line

    // Counters in these rows sit behind shared pointers, because the function is copied on its way
    // through the table and all copies must count together. Here the first two reads of block
    // 0x04100 are spoiled and the third passes. 1000 bytes make 8 blocks, so writing and reading
    // give 16 blocks and 16 * 128 = 2048 bytes.
    QTest::newRow("bad checksums, then good")
        << Shape([spoiled = std::make_shared<int>(0)](int, const QByteArray &frame, const QByteArray &reply) {
               const auto f = frameOf(frame);
               if (f.command == boot::CmdRead && f.address == 0x04100 && (*spoiled)++ < 2)
                   return spoilChecksum(reply);
               return reply;
           })
        << 0
        << QStringList{
               R"(read of block 0x04100 failed: bad checksum, received \d+ bytes; failure 1 in a row, retrying)",
               R"(failure 2 in a row, retrying)",
               R"(Comparison: .*fw\.sim equals the read-back \(1000 bytes\))",
               R"(Summary: 16 blocks, 2 retries, 2048 bytes, [0-9.]+ seconds, \d+ bytes per second)"};
    // Block 0x04000 succeeds and the next gets no answer. Five failures in a row end the write,
    // which makes four retries and 128 good bytes.
    QTest::newRow("silent device")
        << Shape([](int, const QByteArray &frame, const QByteArray &reply) {
               return frameOf(frame).address >= 0x04080 ? QByteArray() : reply;
           })
        << int(exit_code::firmwareFailed)
        << QStringList{
               R"(write of block 0x04080 failed: time-out, nothing received; failure 1 in a row, retrying)",
               R"(write of block 0x04080 failed: time-out, nothing received; failure 5 in a row, giving up)",
               R"(Link: write ends: failed, 1 good blocks)", R"(Firmware phase ends: Error)",
               R"(Summary: 1 blocks, 4 retries, 128 bytes)"};
    // exchange returns the old value and sets the flag, so the first write of this block is
    // refused and its retry succeeds. It stands last in the condition so that other frames do not
    // use up the refusal.
    QTest::newRow("refusal")
        << Shape([refused = std::make_shared<bool>(false)](int, const QByteArray &frame,
                                                           const QByteArray &reply) {
               const auto f = frameOf(frame);
               if (f.command == boot::CmdWrite && f.address == 0x04180 && !std::exchange(*refused, true))
                   return boot::encodeNegative(f.command);
               return reply;
           })
        << 0
        << QStringList{
               R"(write of block 0x04180 failed: refusal, received \d+ bytes ".*"; failure 1 in a row, retrying)"};
    // The reply holds an escape sequence, a bell, a byte above ASCII and a carriage return. The
    // log must show them as text, while the count of 11 is that of the raw bytes.
    QTest::newRow("a refusal that would drive the terminal")
        << Shape([refused = std::make_shared<bool>(false)](int, const QByteArray &frame,
                                                           const QByteArray &reply) {
               if (frameOf(frame).command == boot::CmdWrite && !std::exchange(*refused, true))
                   return QByteArray("02\x1b[2J\aNO\xff\r");
               return reply;
           })
        << 0
        << QStringList{R"(refusal, received 11 bytes "02\\x1b\[2J\\x07NO\\xff\\r")"};
    QTest::newRow("a short reply")
        << Shape(
               [cut = std::make_shared<bool>(false)](int, const QByteArray &frame, const QByteArray &reply) {
                   if (frameOf(frame).command == boot::CmdRead && !std::exchange(*cut, true))
                       return reply.left(100);
                   return reply;
               })
        << 0
        << QStringList{
               R"(read of block 0x04000 failed: short reply, received 100 bytes; failure 1 in a row, retrying)"};
    // The altered block is encoded again with a matching checksum, so the link accepts it and only
    // the comparison can notice. The offset is 0x04200 - 0x04000 + 5 = 0x205, or 517.
    QTest::newRow("memory differs")
        << Shape([](int, const QByteArray &frame, const QByteArray &reply) {
               const auto f = frameOf(frame);
               if (f.command != boot::CmdRead || f.address != 0x04200)
                   return reply;
               QByteArray data = boot::decodeDataReply(reply).data; // the honest block
               data[5] = char(data[5] ^ 0x40);
               return boot::encodeDataReply(data);
           })
        << int(exit_code::firmwareFailed)
        << QStringList{R"(Comparison: .*fw\.sim differs from the read-back first at offset 0x00205 \(517\))",
                       R"(Firmware phase ends: Error After Read)"};
}

void TestUpdateLogRun::failures_are_told() {
    QFETCH(Shape, shape);
    QFETCH(int, code);
    QFETCH(QStringList, expected);
    LogRun r;
    r.run(shape);
    QCOMPARE(r.code, code);
    QVERIFY(r.warnings.isEmpty());
    for (const QString &p : expected)
        QVERIFY2(r.has(p), qPrintable(p + "\n" + r.lines.join('\n')));
    QVERIFY(r.has(R"(Port COM3 opened)"));
    // The last address is 0x04000 + 1000 - 1 = 0x043E7, the end of the image and not of its last
    // block.
    QVERIFY(r.has(
        R"(Link: write of the program memory 0x04000 to 0x043E7 from .*fw\.sim \(opened, 1000 bytes\))"));
    QVERIFY(r.has(R"(Firmware phase starts)"));
    QVERIFY(r.has(R"(Automatic update ends: .*\(exit code \d\))"));
    // Good blocks are counted, never listed.
    QVERIFY(!r.has(R"(Frame|Reply)"));
    for (const QString &line : r.lines) {
        // What the device sends reaches the log escaped, never as a control character.
        QVERIFY2(std::none_of(line.begin(), line.end(), [](QChar c) { return c.category() == QChar::Other_Control; }),
                 qPrintable(line));
        // The time stamp takes the first 23 characters, milliseconds included, and a space follows
        // at index 23.
        const QDateTime t = QDateTime::fromString(line.left(23), "yyyy-MM-ddTHH:mm:ss.zzz");
        QVERIFY2(t.isValid() && line.at(23) == u' ', qPrintable(line));
    }
}

void TestUpdateLogRun::frames_on_request() {
    LogRun r;
    r.run([](int, const QByteArray &, const QByteArray &reply) { return reply; }, true);
    QCOMPARE(r.code, 0);
    // A write frame carries 258 hex digits after its header: 256 for the 128 data bytes and two
    // more. The read frame below has none.
    QVERIFY(r.has(R"(Frame 0x04000 > 00004000020080[0-9A-F]{258}\\r$)"));
    QVERIFY(r.has(R"(Reply 0x04000 < 02 O\.K\.)"));
    // 0x04380 is the eighth and last block, 0x04000 + 7 * 128.
    QVERIFY(r.has(R"(Frame 0x04380 > 00004380030080\\r$)"));
    // Eight writes and eight reads, with no retries, give 16 sent frames.
    QCOMPARE(r.lines.filter(" > ").size(), 16);
}

void TestUpdateLogRun::unwritable_log_keeps_the_update() {
    LogRun r;
    // A folder under the log's name makes opening the log fail. That has to cost one warning and
    // nothing else.
    QVERIFY(QDir(r.dir.path()).mkdir("update.log"));
    r.run([](int, const QByteArray &, const QByteArray &reply) { return reply; });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY2(r.warnings.first().contains("update.log"), qPrintable(r.warnings.first()));
    // The device's memory is indexed by absolute address, and the seed must match the one used in
    // run.
    QCOMPARE(r.dev->program.mid(0x4000, 1000), pattern(1000, 3));
}

QTEST_GUILESS_MAIN(TestUpdateLogRun)
#include "tst_update_log_run.moc"
