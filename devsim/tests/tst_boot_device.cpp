/*
 * Tests the device side of the boot protocol without a port: a frame from the host-side encoders
 * goes into BootDevice::handleFrame, which returns a list of send, pause and close actions. The
 * tests join the sent pieces, decode them as a host would and compare the outcome with the
 * DeviceMemory the device was built on. Faults are set on the device beforehand and name frames by
 * number, counted from 1 for each device object, so adding or moving a handleFrame call changes
 * which reply is spoiled. Loading and dumping of memory files is tested on DeviceMemory alone.
 */
#include "boot_protocol/host_frames.h"
#include "devsim/boot_device.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace boot;

namespace {

// The step 29 is odd, so byte values repeat only after 256 positions and a shifted or swapped byte
// within a 128-byte block shows up. The seed moves the start: seed 1 begins 8, 37, 66, seed 2
// begins 15, 44, 73.
QByteArray pattern(int n, int seed) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 29 + seed * 7 + 1) & 0xFF);
    return b;
}

// The reply as the host would receive it, pieces joined, pauses ignored.
QByteArray joined(const QList<OutAction> &actions) {
    QByteArray out;
    for (const OutAction &a : actions)
        out += a.bytes;
    return out;
}

// Goes through the protocol and not straight to the memory, so the call counts as one more frame
// for the device's fault numbers. A bad reply gives an empty array, which cannot match the 128
// bytes the callers expect.
QByteArray readBlock(BootDevice &dev, quint8 area, quint32 address) {
    const DataReply r = decodeDataReply(joined(dev.handleFrame(encodeReadCommand(area, address))));
    return r.good ? r.data : QByteArray();
}

} // namespace

class TestBootDevice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void erased_at_start();
    void write_then_read_data();
    void write_then_read();
    void refused_data();
    void refused();
    void erase_external();
    void acknowledgement_ends();
    void faults_data();
    void faults();
    void silence_and_close();
    void split_replies();
    void cut_replies();
    void late_and_lost_frames();
    void random_faults_at_full_rate();
    void load_and_dump();
    void failed_dump_is_reported();
};

void TestBootDevice::erased_at_start() {
    DeviceMemory mem;
    BootDevice dev(mem);
    const QByteArray reply = joined(dev.handleFrame(encodeReadCommand(AreaProgram, firmwareRange.start)));
    // 128 erased bytes become 256 hex digits F and two checksum digits, 258 characters in all,
    // with no line end.
    QCOMPARE(reply, QByteArray(256, 'F') + "00");
    QCOMPARE(readBlock(dev, AreaExternal, varRange.end + 1 - blockSize), QByteArray(128, char(0xFF)));
}

void TestBootDevice::write_then_read_data() {
    QTest::addColumn<quint8>("area");
    QTest::addColumn<quint32>("address");

    QTest::newRow("first firmware block") << quint8(AreaProgram) << firmwareRange.start;
    QTest::newRow("last project block") << quint8(AreaProgram) << projectRange.end + 1 - blockSize;
    QTest::newRow("first PG block") << quint8(AreaExternal) << PG_Range.start;
    QTest::newRow("last Var block") << quint8(AreaExternal) << varRange.end + 1 - blockSize;
    QTest::newRow("unaligned") << quint8(AreaProgram) << quint32(0x00011);
}

void TestBootDevice::write_then_read() {
    QFETCH(quint8, area);
    QFETCH(quint32, address);
    DeviceMemory mem;
    BootDevice dev(mem);
    const QByteArray data = pattern(128, int(address));

    const QByteArray ack = joined(dev.handleFrame(encodeWriteFrame(area, address, data)));
    QVERIFY2(isAcknowledgement(ack), ack.constData());
    QCOMPARE(readBlock(dev, area, address), data);
    QCOMPARE(mem.read(area, address, 128), data);
    // The other area is untouched.
    const quint8 other = area ^ 1;
    // Flipping the lowest bit turns one area code into the other only while the two codes are 0
    // and 1. The range check is needed because program memory is larger, 0x28000 bytes against
    // 0x20000, so a program address near its end has no counterpart in external memory.
    if (mem.contains(other, address, 128))
        QCOMPARE(mem.read(other, address, 128), QByteArray(128, char(0xFF)));
}

void TestBootDevice::refused_data() {
    QTest::addColumn<QByteArray>("frame");

    // The digit before the final CR belongs to the checksum; swapping it for a different one, '0'
    // to '1' or anything else to '0', makes the checksum wrong and leaves the rest of the frame
    // intact.
    QByteArray badSum = encodeWriteFrame(AreaProgram, 0x4000, pattern(128, 1));
    badSum[blockWriteFrameLen - 2] = badSum[blockWriteFrameLen - 2] == '0' ? '1' : '0';
    QTest::newRow("write with bad checksum") << badSum;
    QByteArray noCr = encodeWriteFrame(AreaProgram, 0x4000, pattern(128, 1));
    noCr[blockWriteFrameLen - 1] = '\n';
    QTest::newRow("write without CR") << noCr;
    QTest::newRow("write with lower-case digits")
        << encodeWriteFrame(AreaProgram, 0x4000, pattern(128, 1)).toLower();
    // 128 bytes from 0x27F81 end at 0x28000, one byte beyond the last program address 0x27FFF. The
    // external read further down does the same with 0x1FF81 and the last address 0x1FFFF.
    QTest::newRow("write past program memory") << encodeWriteFrame(AreaProgram, 0x27F81, pattern(128, 1));
    QTest::newRow("write to unknown area") << encodeWriteFrame(2, 0x0, pattern(128, 1));
    QTest::newRow("write of more than a block") << encodeWriteFrame(AreaProgram, 0x4000, pattern(129, 1));
    QTest::newRow("read past external memory") << encodeReadCommand(AreaExternal, 0x1FF81);
    QTest::newRow("read of 0 bytes") << encodeCommand(AreaProgram, 0x4000, CmdRead, 0);
    QTest::newRow("read of more than a block") << encodeCommand(AreaProgram, 0x4000, CmdRead, 0x81);
    // Erase is taken for the external area only, and with a length of 0; these two rows break one
    // of the two conditions each.
    QTest::newRow("erase of program memory") << encodeCommand(AreaProgram, 0, CmdErase, 0);
    QTest::newRow("erase with a length") << encodeCommand(AreaExternal, 0, CmdErase, 0x80);
    QTest::newRow("garbage") << QByteArray("hello\r");
}

void TestBootDevice::refused() {
    QFETCH(QByteArray, frame);
    DeviceMemory mem;
    BootDevice dev(mem);
    const QByteArray before = *mem.area(AreaProgram) + *mem.area(AreaExternal);

    const QByteArray reply = joined(dev.handleFrame(frame));
    QVERIFY2(!isAcknowledgement(reply), reply.constData());
    QVERIFY(reply.size() < dataReplyLen);
    QVERIFY(reply.endsWith('\r'));
    QCOMPARE(*mem.area(AreaProgram) + *mem.area(AreaExternal), before);
    // Refused frames count too, so fault numbers stay in step with what the host sent.
    QCOMPARE(dev.framesReceived(), 1);
}

void TestBootDevice::erase_external() {
    DeviceMemory mem;
    BootDevice dev(mem);
    dev.handleFrame(encodeWriteFrame(AreaExternal, 0x10000, pattern(128, 3)));
    dev.handleFrame(encodeWriteFrame(AreaProgram, 0x4000, pattern(128, 4)));

    QVERIFY(isAcknowledgement(joined(dev.handleFrame(encodeEraseCommand()))));
    QCOMPARE(*mem.area(AreaExternal), QByteArray(DeviceMemory::externalSize, char(0xFF)));
    QCOMPARE(mem.read(AreaProgram, 0x4000, 128), pattern(128, 4));
}

void TestBootDevice::acknowledgement_ends() {
    DeviceMemory mem;
    BootDevice dev(mem);
    const QByteArray frame = encodeWriteFrame(AreaProgram, 0x4000, pattern(128, 5));
    dev.setAckEnd(LineEnd::CR_LF);
    QCOMPARE(joined(dev.handleFrame(frame)), QByteArray("02 O.K.\r\n"));
    dev.setAckEnd(LineEnd::None);
    QCOMPARE(joined(dev.handleFrame(frame)), QByteArray("02 O.K."));
    // The data reply never gets a line end.
    QVERIFY(joined(dev.handleFrame(encodeReadCommand(AreaProgram, 0x4000)))
                .endsWith(encodeDataReply(pattern(128, 5)).right(2)));
}

void TestBootDevice::faults_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("bad checksum") << "checksum";
    QTest::newRow("dropped byte") << "drop";
    QTest::newRow("garbled byte") << "garble";
}

void TestBootDevice::faults() {
    QFETCH(QString, kind);
    DeviceMemory mem;
    BootDevice dev(mem);
    // A reference, so the assignment below changes the plan inside the device and not a copy.
    QSet<int> &which = kind == u"checksum" ? dev.faults().badChecksum
                       : kind == u"drop"   ? dev.faults().dropByte
                                           : dev.faults().garbleByte;
    // Frame 2 is a read and frame 3 a write, so both kinds of reply are spoiled, while frames 1
    // and 4 show that the numbers next to them are left alone.
    which = {2, 3};
    const QByteArray data = pattern(128, 6);
    const QByteArray write = encodeWriteFrame(AreaProgram, 0x4000, data);
    const QByteArray read = encodeReadCommand(AreaProgram, 0x4000);

    QVERIFY(isAcknowledgement(joined(dev.handleFrame(write))));          // 1
    QVERIFY(!decodeDataReply(joined(dev.handleFrame(read))).good);       // 2
    QVERIFY(!isAcknowledgement(joined(dev.handleFrame(write))));         // 3
    QCOMPARE(decodeDataReply(joined(dev.handleFrame(read))).data, data); // 4
    // The write of a spoiled acknowledgement still reached the memory.
    QCOMPARE(mem.read(AreaProgram, 0x4000, 128), data);
}

void TestBootDevice::silence_and_close() {
    DeviceMemory mem;
    BootDevice dev(mem);
    dev.faults().silentFrom = 2;
    const QByteArray read = encodeReadCommand(AreaProgram, 0x4000);
    QVERIFY(!dev.handleFrame(read).isEmpty());
    QVERIFY(dev.handleFrame(read).isEmpty());
    QVERIFY(dev.handleFrame(read).isEmpty());

    // A second device on the same memory starts its own frame count at 1, so closeAt = 2 hits the
    // write. The single Close action stands in place of a reply, and the write is not carried out:
    // the block still reads 0xFF.
    BootDevice closing(mem);
    closing.faults().closeAt = 2;
    QVERIFY(!closing.handleFrame(read).isEmpty());
    const QList<OutAction> at2 = closing.handleFrame(encodeWriteFrame(AreaProgram, 0x4000, pattern(128, 7)));
    QCOMPARE(at2.size(), 1);
    QCOMPARE(at2.first().kind, OutAction::Close);
    QCOMPARE(mem.read(AreaProgram, 0x4000, 128), QByteArray(128, char(0xFF)));
}

void TestBootDevice::split_replies() {
    DeviceMemory mem;
    BootDevice dev(mem);
    dev.faults().splitPieces = 3;
    dev.faults().splitPauseMs = 40;
    const QList<OutAction> out = dev.handleFrame(encodeReadCommand(AreaProgram, 0x4000));
    // Three pieces need two pauses between them: send, pause, send, pause, send.
    QCOMPARE(out.size(), 5);
    QCOMPARE(out[1].kind, OutAction::Pause);
    QCOMPARE(out[1].pauseMs, 40);
    QCOMPARE(out[3].kind, OutAction::Pause);
    QCOMPARE(joined(out), QByteArray(256, 'F') + "00");
    // A reply shorter than the pieces asked for goes out one byte a piece.
    dev.faults().splitPieces = 50;
    // The acknowledgement has 8 characters, so 50 pieces shrink to 8, with 7 pauses between them:
    // 15 actions.
    QCOMPARE(dev.handleFrame(encodeEraseCommand()).size(), 2 * 8 - 1);
}

// Cuts at given characters with given pauses; one at or past the end of a reply is left out.
void TestBootDevice::cut_replies() {
    DeviceMemory mem;
    BootDevice dev(mem);
    // Positions count from the start of the reply, not from the previous cut: 3 and 5 split the 8
    // characters into 3, 2 and 3, and 8 falls on the end.
    dev.faults().cutAfter = {{3, 16}, {5, 100}, {8, 30}};
    const QList<OutAction> out = dev.handleFrame(encodeEraseCommand());
    QCOMPARE(out.size(), 5);
    QCOMPARE(out[0].bytes, QByteArray("04 "));
    QCOMPARE(out[1].pauseMs, 16);
    QCOMPARE(out[2].bytes, QByteArray("O."));
    QCOMPARE(out[3].pauseMs, 100);
    QCOMPARE(out[4].bytes, QByteArray("K.\r"));
    QCOMPARE(joined(dev.handleFrame(encodeReadCommand(AreaProgram, 0x4000))), QByteArray(256, 'F') + "00");
}

void TestBootDevice::late_and_lost_frames() {
    DeviceMemory mem;
    BootDevice dev(mem);
    QVERIFY(FaultPlan::parseDelays("2:600, 4:50", &dev.faults().lateReply));
    dev.faults().lateAcksMs = 30;
    dev.faults().loseFrame = {3};
    const QByteArray data = pattern(128, 9);
    const QByteArray read = encodeReadCommand(AreaProgram, 0x4000);
    const QByteArray write = encodeWriteFrame(AreaProgram, 0x4000, data);

    const QList<OutAction> r1 = dev.handleFrame(read); // 1: a read on time
    QCOMPARE(r1.size(), 1);
    QCOMPARE(r1.first().kind, OutAction::Send);
    const QList<OutAction> r2 = dev.handleFrame(read); // 2: late
    QCOMPARE(r2.size(), 2);
    QCOMPARE(r2[0].kind, OutAction::Pause);
    QCOMPARE(r2[0].pauseMs, 600);
    QCOMPARE(decodeDataReply(joined(r2)).data, QByteArray(128, char(0xFF)));
    QVERIFY(dev.handleFrame(write).isEmpty()); // 3: lost, so not carried out either
    QCOMPARE(mem.read(AreaProgram, 0x4000, 128), QByteArray(128, char(0xFF)));
    const QList<OutAction> r4 = dev.handleFrame(write); // 4: late, plus every acknowledgement's delay
    QCOMPARE(r4[0].kind, OutAction::Pause);
    // 50 ms for frame 4 and 30 ms for an acknowledgement are added up into one pause. That frame 4
    // gets its own delay also shows that the lost frame 3 was counted.
    QCOMPARE(r4[0].pauseMs, 80);
    QVERIFY(isAcknowledgement(joined(r4)));
    QCOMPARE(mem.read(AreaProgram, 0x4000, 128), data);
    QCOMPARE(dev.handleFrame(encodeEraseCommand())[0].pauseMs, 30); // 5
    QCOMPARE(dev.handleFrame(read).size(), 1);                      // 6: reads are not held back

    QMap<int, int> bad;
    for (const char *text : {"", "3", "3:", ":5", "0:5", "3:-1", "3:5:7", "x:5"})
        QVERIFY2(!FaultPlan::parseDelays(text, &bad), text);
}

void TestBootDevice::random_faults_at_full_rate() {
    DeviceMemory mem;
    BootDevice dev(mem);
    dev.faults().randomRate = 1.0;
    dev.faults().seed(7);
    for (int i = 0; i < 30; ++i) {
        QVERIFY(!decodeDataReply(joined(dev.handleFrame(encodeReadCommand(AreaProgram, 0x4000)))).good);
        QVERIFY(!isAcknowledgement(joined(dev.handleFrame(encodeEraseCommand()))));
    }
}

void TestBootDevice::load_and_dump() {
    QTemporaryDir dir;
    const QString image = dir.filePath("image.bin");
    QFile f(image);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pattern(1000, 8));
    f.close();

    DeviceMemory mem;
    QString error;
    QVERIFY2(mem.load(AreaExternal, image, &error), qPrintable(error));
    QCOMPARE(mem.read(AreaExternal, 0, 1000), pattern(1000, 8));
    // An image shorter than the area is accepted and the rest stays erased: 1000 is the first
    // address after it.
    QCOMPARE(mem.read(AreaExternal, 1000, 1), QByteArray(1, char(0xFF)));

    const QString out = dir.filePath("dump.bin");
    // Start and end are both included: 100 to 227 makes 128 bytes.
    QVERIFY2(mem.dump(AreaExternal, 100, 227, out, &error), qPrintable(error));
    QFile d(out);
    QVERIFY(d.open(QIODevice::ReadOnly));
    QCOMPARE(d.readAll(), pattern(1000, 8).mid(100, 128));

    // The end is inclusive, so externalSize itself is one past the last address and the dump is
    // refused; the image one byte larger than the area is refused as well.
    QVERIFY(!mem.dump(AreaExternal, 0, DeviceMemory::externalSize, out, &error));
    QFile big(dir.filePath("big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(DeviceMemory::externalSize + 1, '\0'));
    big.close();
    QVERIFY(!mem.load(AreaExternal, big.fileName(), &error));
}

void TestBootDevice::failed_dump_is_reported() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("taken");
    // A folder under the dump's name cannot be opened as a file for writing, which forces the
    // failure without relying on permissions.
    QVERIFY(QDir().mkpath(folder));
    DeviceMemory mem;
    QString error;
    QVERIFY(!mem.dump(AreaProgram, 0, 127, folder, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestBootDevice)
#include "tst_boot_device.moc"
