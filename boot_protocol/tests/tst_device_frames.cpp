/*
 * Checks the device's frame parser and reply builders, mostly against the host codec, so that both
 * ends are held to one format. A table feeds valid and damaged frames to the parser and names the
 * error expected for each. The round trips encode fields with the host functions and compare what
 * the parser reads back; whole blocks also travel the other way as data replies. The short replies
 * are compared with literal text.
 */
#include "boot_protocol/device_frames.h"
#include "boot_protocol/host_frames.h"

#include <QTest>

using namespace boot;

// Lets the enum be stored in a test table column and fetched again.
Q_DECLARE_METATYPE(boot::FrameError)

namespace {

// The odd step of 53 keeps the values distinct for up to 256 bytes (0x3C, 0x71, 0xA6 and so on),
// so a shifted or swapped byte shows in a comparison.
QByteArray pattern(int n) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 53 + 0x3C) & 0xFF);
    return b;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, to build the
// rows for its namesake.
class TestDeviceFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void write_round_trip_data();
    void write_round_trip();
    void read_and_erase_round_trip();
    void short_replies();
};

void TestDeviceFrames::parse_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<FrameError>("error");

    const QByteArray write = encodeWriteFrame(AreaProgram, 0x04000, pattern(128));

    QTest::newRow("read") << QByteArray("00004000030080\r") << FrameError::None;
    QTest::newRow("erase") << QByteArray("01000000040000\r") << FrameError::None;
    QTest::newRow("write") << write << FrameError::None;
    QTest::newRow("no CR") << QByteArray("00004000030080") << FrameError::NoCR;
    QTest::newRow("LF instead of CR") << QByteArray("00004000030080\n") << FrameError::NoCR;
    // Empty input has no last byte, so it counts as a missing CR and not as a bad length.
    QTest::newRow("empty") << QByteArray() << FrameError::NoCR;
    QTest::newRow("CR only") << QByteArray("\r") << FrameError::BadLength;
    QTest::newRow("lower-case digit") << QByteArray("0000400003008a\r") << FrameError::BadDigit;
    QTest::newRow("blank inside") << QByteArray("00004000 30080\r") << FrameError::BadDigit;
    // The first CR is now an inner character, and the digit test takes precedence over the wrong
    // length of 30 bytes.
    QTest::newRow("two frames glued")
        << QByteArray("00004000030080\r00004080030080\r") << FrameError::BadDigit;
    QTest::newRow("header cut short") << QByteArray("000040000300\r") << FrameError::BadLength;
    QTest::newRow("read one digit too long") << QByteArray("000040000300800\r") << FrameError::BadLength;
    QTest::newRow("unknown command") << QByteArray("00004000050080\r") << FrameError::UnknownCommand;
    QByteArray cut = write;
    // Data starts at offset 14, so this drops data byte 3 and leaves 271 bytes where the count
    // 0080 implies 273.
    cut.remove(20, 2);
    QTest::newRow("write one byte short") << cut << FrameError::BadLength;
    QTest::newRow("write header only") << QByteArray("00004000020080\r") << FrameError::BadLength;
    QByteArray badSum = write;
    // The CR is at offset 272 and the low checksum digit at 271; putting another valid digit there
    // leaves only the XOR wrong.
    badSum[blockWriteFrameLen - 2] = badSum[blockWriteFrameLen - 2] == '0' ? '1' : '0';
    QTest::newRow("write with bad checksum") << badSum << FrameError::BadChecksum;
    QByteArray badData = write;
    badData[14] = badData[14] == '0' ? '1' : '0';
    QTest::newRow("write with a changed data digit") << badData << FrameError::BadChecksum;
    QByteArray nonHexSum = write;
    nonHexSum[blockWriteFrameLen - 2] = 'G';
    QTest::newRow("write with non-hex checksum") << nonHexSum << FrameError::BadDigit;
}

void TestDeviceFrames::parse() {
    QFETCH(QByteArray, frame);
    QFETCH(FrameError, error);
    // Comparing the texts makes a failure readable, but it tells two errors apart only if their
    // texts differ.
    QCOMPARE(frameErrorText(parseFrame(frame).error), frameErrorText(error));
}

void TestDeviceFrames::write_round_trip_data() {
    QTest::addColumn<quint8>("area");
    QTest::addColumn<quint32>("address");
    QTest::addColumn<QByteArray>("data");

    // The casts give each value exactly its column's type, which Qt Test requires.
    QTest::newRow("firmware") << quint8(0) << quint32(0x04000) << pattern(128);
    QTest::newRow("project end") << quint8(0) << quint32(0x27F80) << QByteArray(128, char(0xFF));
    QTest::newRow("external") << quint8(1) << quint32(0x1FF80) << QByteArray(128, '\0');
    QTest::newRow("short") << quint8(1) << quint32(0x00010) << pattern(3);
}

void TestDeviceFrames::write_round_trip() {
    QFETCH(quint8, area);
    QFETCH(quint32, address);
    QFETCH(QByteArray, data);

    const ParsedFrame p = parseFrame(encodeWriteFrame(area, address, data));
    QCOMPARE(frameErrorText(p.error), frameErrorText(FrameError::None));
    QCOMPARE(p.frame.area, area);
    QCOMPARE(p.frame.address, address);
    QCOMPARE(p.frame.command, quint8(CmdWrite));
    QCOMPARE(int(p.frame.length), int(data.size()));
    QCOMPARE(p.frame.data, data);

    // The host decoder accepts exactly one block, so the three-byte row skips this part.
    if (data.size() == blockSize) {
        const DataReply r = decodeDataReply(encodeDataReply(data));
        QVERIFY(r.good);
        QCOMPARE(r.data, data);
    }
}

void TestDeviceFrames::read_and_erase_round_trip() {
    const ParsedFrame read = parseFrame(encodeReadCommand(AreaExternal, 0x1FF80));
    QCOMPARE(read.error, FrameError::None);
    QCOMPARE(read.frame.area, quint8(1));
    QCOMPARE(read.frame.address, quint32(0x1FF80));
    QCOMPARE(read.frame.command, quint8(CmdRead));
    QCOMPARE(read.frame.length, quint16(blockSize));

    const ParsedFrame erase = parseFrame(encodeEraseCommand());
    QCOMPARE(erase.error, FrameError::None);
    QCOMPARE(erase.frame.area, quint8(1));
    QCOMPARE(erase.frame.address, quint32(0));
    QCOMPARE(erase.frame.command, quint8(CmdErase));
    QCOMPARE(erase.frame.length, quint16(0));
}

void TestDeviceFrames::short_replies() {
    QCOMPARE(encodeAcknowledgement(CmdWrite), QByteArray("02 O.K.\r"));
    QCOMPARE(encodeAcknowledgement(CmdErase, LineEnd::CR_LF), QByteArray("04 O.K.\r\n"));
    QCOMPARE(encodeAcknowledgement(CmdWrite, LineEnd::None), QByteArray("02 O.K."));
    QCOMPARE(encodeNegative(CmdWrite), QByteArray("02 ERR!\r"));
    // The last two digits are the XOR: 0x01 ^ 0xAB = 0xAA.
    QCOMPARE(encodeDataReply(QByteArray("\x01\xab", 2)), QByteArray("01ABAA"));
}

QTEST_GUILESS_MAIN(TestDeviceFrames)
#include "tst_device_frames.moc"
