/*
 * Pins down the host codec: the exact text of the frames it sends and its verdict on replies,
 * whole or damaged. Each table is built by a _data slot and checked row by row by the slot it is
 * named after. Expected write frames are assembled from a literal header, Qt's hex conversion and
 * a separately computed checksum, so an encoder mistake is not copied into the expectation. Most
 * damaged replies differ from a good one in a single respect, which ties a failure to one rule of
 * the decoder.
 */
#include "boot_protocol/device_frames.h"
#include "boot_protocol/host_frames.h"

#include <QTest>

using namespace boot;

namespace {

// The seed shifts every value by 11 per step, which gives the tests different blocks; with seed 0
// the bytes start 0xA5, 0xCA, 0xEF.
QByteArray pattern(int n, int seed = 0) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 37 + seed * 11 + 0xA5) & 0xFF);
    return b;
}

// Uses Qt's own conversion, so the expected digits do not depend on the codec's digit writer.
QByteArray hexOf(QByteArrayView data) {
    return data.toByteArray().toHex().toUpper();
}

// number() writes lower case without leading zeros, so 0x0A comes out as "a" and has to be raised
// and padded to "0A". The write encoder sums in its own loop, so comparing with this also holds it
// to xorChecksum().
QByteArray checksumDigits(QByteArrayView data) {
    return QByteArray::number(xorChecksum(data), 16).toUpper().rightJustified(2, '0');
}

} // namespace

class TestHostFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void command_frames_data();
    void command_frames();
    void write_frame_data();
    void write_frame();
    void data_reply_data();
    void data_reply();
    void too_many_digits_never_overrun();
    void acknowledgement_data();
    void acknowledgement();
};

void TestHostFrames::command_frames_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("first firmware block")
        << encodeReadCommand(AreaProgram, firmwareRange.start) << QByteArray("00004000030080\r");
    // The range end is itself the last address, hence the + 1: 0x23FFF + 1 - 0x80 = 0x23F80.
    QTest::newRow("last firmware block") << encodeReadCommand(AreaProgram, firmwareRange.end + 1 - blockSize)
                                         << QByteArray("00023F80030080\r");
    QTest::newRow("project block") << encodeReadCommand(projectRange.area, 0x24080)
                                   << QByteArray("00024080030080\r");
    QTest::newRow("last Var block") << encodeReadCommand(varRange.area, 0x1FF80)
                                    << QByteArray("0101FF80030080\r");
    QTest::newRow("erase") << encodeEraseCommand() << QByteArray("01000000040000\r");
    // The encoder does not judge its fields, so arbitrary values can put letters into all four of
    // them.
    QTest::newRow("upper-case digits")
        << encodeCommand(0xAB, 0xABCDEF, 0xCD, 0xBEEF) << QByteArray("ABABCDEFCDBEEF\r");
    // 0x1234567 has seven digits; the leading 1 is dropped to fit the six-digit field.
    QTest::newRow("address keeps its low 24 bits")
        << encodeCommand(0, 0x1234567, CmdRead, 0x80) << QByteArray("00234567030080\r");
}

void TestHostFrames::command_frames() {
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QCOMPARE(frame, expected);
    QCOMPARE(frame.size(), commandFrameLen);
}

void TestHostFrames::write_frame_data() {
    QTest::addColumn<quint8>("area");
    QTest::addColumn<quint32>("address");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("firmware block") << quint8(0) << quint32(0x04000) << pattern(128)
                                    << QByteArray("00004000020080");
    // The last block of a 300-byte file: 44 file bytes, then 84 bytes 0x00.
    QTest::newRow("padded last block")
        << quint8(0) << quint32(0x24100) << (pattern(44, 3) + QByteArray(84, '\0'))
        << QByteArray("00024100020080");
    // An even number of equal bytes cancels in pairs, so the XOR is 0 and must still be written as
    // two digits.
    QTest::newRow("all 0xFF: checksum 00")
        << quint8(1) << quint32(0x10000) << QByteArray(128, char(0xFF)) << QByteArray("01010000020080");
    // The XOR of one byte is that byte, so AB appears twice and the frame has 14 + 2 + 2 + 1 = 19
    // bytes.
    QTest::newRow("single 0xAB") << quint8(1) << quint32(0) << QByteArray(1, char(0xAB))
                                 << QByteArray("01000000020001");
}

void TestHostFrames::write_frame() {
    QFETCH(quint8, area);
    QFETCH(quint32, address);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, header);

    const QByteArray frame = encodeWriteFrame(area, address, data);
    QCOMPARE(frame.size(), writeFrameLen(int(data.size())));
    QCOMPARE(frame, header + hexOf(data) + checksumDigits(data) + '\r');
    if (data.size() == blockSize)
        QCOMPARE(frame.size(), blockWriteFrameLen);
}

void TestHostFrames::data_reply_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("good");
    QTest::addColumn<QByteArray>("data");

    const QByteArray block = pattern(128, 1);
    const QByteArray digits = hexOf(block);
    const QByteArray sum = checksumDigits(block);

    QTest::newRow("good") << digits + sum << true << block;
    QTest::newRow("good, from the device codec") << encodeDataReply(block) << true << block;
    // 256 data digits plus two checksum digits, and the XOR of zero bytes is 0.
    QTest::newRow("all zeros") << QByteArray(258, '0') << true << QByteArray(128, '\0');
    QByteArray badSum = sum;
    badSum[1] = badSum[1] == '0' ? '1' : '0';
    QTest::newRow("bad checksum") << digits + badSum << false << QByteArray();
    QTest::newRow("last character not hex") << digits + sum.left(1) + 'G' << false << QByteArray();
    QTest::newRow("checksum in lower case") << digits + "ab" << false << QByteArray();
    // The last two characters are now the low checksum digit and the CR. The high checksum digit
    // slips into the data as digit 257, which ends decoding.
    QTest::newRow("CR after the checksum") << digits + sum + '\r' << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
    // Both characters are taken as the checksum, so the data loop does not run and the digit count
    // stays 0.
    QTest::newRow("checksum only") << sum << false << QByteArray();
    QTest::newRow("one data digit short") << digits.left(255) + sum << false << QByteArray();
    QTest::newRow("one data digit too many") << digits + '0' + sum << false << QByteArray();
    // Skipped characters do not shift the bytes.
    QByteArray withJunk = digits;
    // Offset 100 is even, so the three characters fall between bytes 49 and 50.
    withJunk.insert(100, " \n-");
    QTest::newRow("non-digits among the data are skipped") << withJunk + sum << true << block;
    // A lower-case data digit is skipped, leaving 255 digits.
    QByteArray lower = digits;
    lower[10] = 'a';
    QTest::newRow("lower-case data digit") << lower + sum << false << QByteArray();
    // Losing a 0x00 byte keeps the XOR, but the block would shift the rest of the file.
    QByteArray zeroed = block;
    zeroed[5] = '\0';
    QByteArray lost = hexOf(zeroed);
    // Byte 5 occupies digits 10 and 11; without them 254 digits remain, and only the count can
    // reject the reply.
    lost.remove(10, 2);
    QTest::newRow("dropped zero byte, checksum still matches")
        << lost + checksumDigits(zeroed) << false << QByteArray();
}

void TestHostFrames::data_reply() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, good);
    QFETCH(QByteArray, data);

    const DataReply r = decodeDataReply(reply);
    QCOMPARE(r.good, good);
    QVERIFY(r.data.size() <= blockSize);
    // Bad rows carry an empty placeholder, while the decoder may have stored bytes before it gave
    // up, so data is compared only for good replies.
    if (good)
        QCOMPARE(r.data, data);
}

void TestHostFrames::too_many_digits_never_overrun() {
    // Four blocks' worth of digits with a checksum that matches the first block.
    const QByteArray block = pattern(128, 2);
    QByteArray reply = hexOf(block).repeated(4) + checksumDigits(block);
    // Decoding stops at digit 257 of 1024 with one full block stored. Because the checksum fits
    // that block, a decoder that merely ignored the surplus would wrongly call the reply good.
    const DataReply r = decodeDataReply(reply);
    QVERIFY(!r.good);
    QVERIFY(r.data.size() <= blockSize);
}

void TestHostFrames::acknowledgement_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("positive");

    QTest::newRow("device reply, CR") << encodeAcknowledgement(CmdWrite, LineEnd::CR) << true;
    QTest::newRow("device reply, CR LF") << encodeAcknowledgement(CmdWrite, LineEnd::CR_LF) << true;
    QTest::newRow("device reply, no end") << encodeAcknowledgement(CmdErase, LineEnd::None) << true;
    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end it.
    QTest::newRow("first three not examined") << QByteArray("\0\xFFzO.K.", 7) << true;
    QTest::newRow("more text after") << QByteArray("02 O.K. and more\r\n") << true;
    QTest::newRow("OK without dots") << QByteArray("02 OK\r") << false;
    // Long enough to pass the size test, so the text comparison has to reject it; the shorter row
    // above fails on size alone.
    QTest::newRow("OK without dots, long") << QByteArray("02 OK.....\r") << false;
    QTest::newRow("O.K. at position 0") << QByteArray("O.K.\r") << false;
    // With nine characters this reaches the comparison, which proves that the position matters and
    // not just the presence of the text.
    QTest::newRow("O.K. at position 0, long") << QByteArray("O.K.    \r") << false;
    QTest::newRow("O.K. at position 4") << QByteArray("02  O.K.\r") << false;
    QTest::newRow("lower case") << QByteArray("02 o.k.\r") << false;
    // Six characters, one fewer than the comparison needs.
    QTest::newRow("cut short") << QByteArray("02 O.K") << false;
    QTest::newRow("negative reply") << encodeNegative(CmdWrite) << false;
    QTest::newRow("nothing") << QByteArray() << false;
}

void TestHostFrames::acknowledgement() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, positive);
    QCOMPARE(isAcknowledgement(reply), positive);
}

// A core application without a GUI is enough here. The moc output is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestHostFrames)
#include "tst_host_frames.moc"
