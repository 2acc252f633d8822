/*
 * Pins the 2560 bytes of bank2.bin: a parameter block with its byte sum at 2044, the receive table
 * at 2048 and the transmit table at 2304. Most tests write project files, build the image from
 * them and read fields back at fixed offsets, so a field that moves is noticed. Two whole images
 * are also compared with stored ones. The checksum test instead changes the fields of a
 * DeviceParamImage directly.
 */
#include "image/device_param_image.h"
#include "image/tests/project_fixture.h"

namespace {

QByteArray build(const ProjectFixture &p) {
    DeviceParamImage image;
    return image.Create_Bank2(ConfigurationFiles::read(p.state.File_ParGen, p.state.File_RPDO, p.state.File_TPDO));
}

// The byte at to is left out, so a sum up to 2044 does not take in the checksum itself. Without
// the cast to quint8, a 0xFF byte would count as -1 where char is signed.
quint32 byteSum(const QByteArray &b, qsizetype from, qsizetype to) {
    quint32 sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += quint8(b[i]);
    return sum;
}

} // namespace

class TestDeviceParamImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults_without_files();
    void sample_configuration();
    void par_gen_field_data();
    void par_gen_field();
    void gateway_needs_en_gat_data();
    void gateway_needs_en_gat();
    void transmit_timer_data();
    void transmit_timer();
    void row_fallbacks();
    void keeps_first32_rows();
    void checksum_covers_the_block_only();
    void each_build_starts_afresh();
};

// Without ParGen.xml the presets stand, and they differ from what a file lacking an element gives:
// 250000 here against 1000000 for a missing CAN_BR, and a last address byte of 10 against 5 for a
// missing ETH_IP4.
void TestDeviceParamImage::defaults_without_files() {
    ProjectFixture p;
    const QByteArray b = build(p);
    QCOMPARE(b.size(), 2560);
    QCOMPARE(u32At(b, 0), 250000u);
    QCOMPARE(b.mid(40, 12), QByteArray::fromHex("c0a8000a ffffff00 ffffffff"));
    QCOMPARE(u16At(b, 52), 10000u);
    QCOMPARE(u16At(b, 54), 0u);
    QCOMPARE(u32At(b, 156), 10u);
    QCOMPARE(u32At(b, 196), 0u);
    QCOMPARE(u32At(b, 204), 0u);
    QCOMPARE(b.mid(2044, 4), QByteArray::fromHex("c30c0000")); // 3267
    QCOMPARE(b.mid(2048), QByteArray(512, '\0'));
    ProjectFixture::compareGolden(b, "bank2_defaults.bin");
}

void TestDeviceParamImage::sample_configuration() {
    ProjectFixture p;
    p.parGen({{ParGen::CAN_ID, "0x7F"},
              {ParGen::CAN_BR, "6"},
              {ParGen::CAN_Start, "1"},
              {ParGen::CAN_NetStart, "1"},
              {ParGen::CAN_NS_Delay, "3"},
              {ParGen::EN_GAT, "1"},
              {ParGen::ETH_Proto, "1"}});
    p.rpdo({{"385", "8", "100", "a"}, {"0x182", "2", "", "b"}});
    p.tpdo({{"$201", "4", "Y", "500", "c"}});
    const QByteArray b = build(p);
    QCOMPARE(u32At(b, 160), 3u); // both start flags
    QCOMPARE(u32At(b, 196), 2u);
    QCOMPARE(u32At(b, 204), 1u);
    // Entries are little-endian: TimeOut 100 is 64000000, Cob-ID 385 is 8101, and Dimension 8 is
    // 08 with a zero byte after it. A dollar sign marks hexadecimal as 0x does, so $201 below
    // becomes 0102.
    QCOMPARE(b.mid(2048, 16), QByteArray::fromHex("64000000 81010800 00000000 82010200"));
    QCOMPARE(b.mid(2304, 8), QByteArray::fromHex("f4010000 01020400"));
    QCOMPARE(u32At(b, 2044), byteSum(b, 0, 2044));
    ProjectFixture::compareGolden(b, "bank2_sample.bin");
}

// Missing and unreadable are separate cases: ETH_SM4 falls back to 0 when the element is left out
// but to 255 when its text is no number. A number too wide keeps its low bytes, so 300 for ETH_IP1
// gives 300 - 256 = 44.
void TestDeviceParamImage::par_gen_field_data() {
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("text"); // null: element left out of the file
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("CAN_BR 5") << int(ParGen::CAN_BR) << "5" << 0 << 4 << 250000u;
    QTest::newRow("CAN_BR 1") << int(ParGen::CAN_BR) << "1" << 0 << 4 << 20000u;
    QTest::newRow("CAN_BR 9") << int(ParGen::CAN_BR) << "9" << 0 << 4 << 1000000u;
    QTest::newRow("CAN_BR 0") << int(ParGen::CAN_BR) << "0" << 0 << 4 << 1000000u;
    QTest::newRow("CAN_BR invalid") << int(ParGen::CAN_BR) << "abc" << 0 << 4 << 1000000u;
    QTest::newRow("CAN_BR missing") << int(ParGen::CAN_BR) << QString() << 0 << 4 << 1000000u;
    QTest::newRow("CAN_ID hex") << int(ParGen::CAN_ID) << "0x20" << 156 << 4 << 32u;
    QTest::newRow("CAN_ID invalid") << int(ParGen::CAN_ID) << "1,5" << 156 << 4 << 10u;
    // The start flags share the word at 160: CAN_Start is bit 0 and CAN_NetStart bit 1, so both
    // together give 3. The text is compared exactly, and a blank before the 1 leaves the flag off.
    QTest::newRow("CAN_Start exactly 1") << int(ParGen::CAN_Start) << "1" << 160 << 4 << 1u;
    QTest::newRow("CAN_Start blank 1") << int(ParGen::CAN_Start) << " 1" << 160 << 4 << 0u;
    QTest::newRow("CAN_NetStart 1") << int(ParGen::CAN_NetStart) << "1" << 160 << 4 << 2u;
    // The delay is stored as a thousand times its number, so 255 gives 255000.
    QTest::newRow("CAN_NS_Delay 255") << int(ParGen::CAN_NS_Delay) << "255" << 164 << 4 << 255000u;
    QTest::newRow("CAN_NS_Delay invalid") << int(ParGen::CAN_NS_Delay) << "x" << 164 << 4 << 10000u;
    QTest::newRow("CAN_NS_Delay missing") << int(ParGen::CAN_NS_Delay) << QString() << 164 << 4 << 10000u;
    QTest::newRow("CAN_TO") << int(ParGen::CAN_TO) << "100000" << 168 << 4 << 100000u;
    QTest::newRow("ETH_IP1 low byte") << int(ParGen::ETH_IP1) << "300" << 40 << 1 << 44u;
    QTest::newRow("ETH_IP2 invalid") << int(ParGen::ETH_IP2) << "" << 41 << 1 << 168u;
    QTest::newRow("ETH_IP4 missing") << int(ParGen::ETH_IP4) << QString() << 43 << 1 << 5u;
    QTest::newRow("ETH_SM1 missing") << int(ParGen::ETH_SM1) << QString() << 44 << 1 << 255u;
    QTest::newRow("ETH_SM4 missing") << int(ParGen::ETH_SM4) << QString() << 47 << 1 << 0u;
    QTest::newRow("ETH_SM4 invalid") << int(ParGen::ETH_SM4) << "-" << 47 << 1 << 255u;
    // The port is written at both 54 and 56, while 52 stays at 10000.
    QTest::newRow("ETH_Port 47808") << int(ParGen::ETH_Port) << "47808" << 54 << 2 << 47808u;
    QTest::newRow("ETH_Port copy") << int(ParGen::ETH_Port) << "47808" << 56 << 2 << 47808u;
    QTest::newRow("ETH_Port keeps 52") << int(ParGen::ETH_Port) << "47808" << 52 << 2 << 10000u;
    QTest::newRow("ETH_Port low 16 bits") << int(ParGen::ETH_Port) << "0x12345" << 54 << 2 << 0x2345u;
    QTest::newRow("ETH_Port invalid") << int(ParGen::ETH_Port) << "10 001" << 56 << 2 << 10001u;
    QTest::newRow("ETH_Proto") << int(ParGen::ETH_Proto) << "1" << 264 << 4 << 1u;
    QTest::newRow("Device_Type not read") << int(ParGen::Device_Type) << "1" << 0 << 4 << 1000000u;
}

void TestDeviceParamImage::par_gen_field() {
    QFETCH(int, element);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(quint32, expected);
    ProjectFixture p;
    p.parGen({{ParGen::Index(element), text}});
    const QByteArray b = build(p);
    const quint32 got = width == 4 ? u32At(b, offset) : width == 2 ? u16At(b, offset) : quint8(b[offset]);
    QCOMPARE(got, expected);
    QCOMPARE(u32At(b, 2044), byteSum(b, 0, 2044));
}

void TestDeviceParamImage::gateway_needs_en_gat_data() {
    QTest::addColumn<QString>("enGat");
    QTest::addColumn<QByteArray>("gateway");
    QTest::newRow("0") << "0" << QByteArray::fromHex("ffffffff");
    QTest::newRow("1") << "1" << QByteArray::fromHex("c0a80001");
    QTest::newRow("true") << "true" << QByteArray::fromHex("ffffffff");
    QTest::newRow("missing") << QString() << QByteArray::fromHex("ffffffff");
}

// The address reaches the image when EN_GAT is exactly 1; with the other texts tried, four 0xFF
// bytes stand there, the same as without a file.
void TestDeviceParamImage::gateway_needs_en_gat() {
    QFETCH(QString, enGat);
    QFETCH(QByteArray, gateway);
    ProjectFixture p;
    p.parGen({{ParGen::EN_GAT, enGat}});
    QCOMPARE(build(p).mid(48, 4), gateway);
}

void TestDeviceParamImage::transmit_timer_data() {
    QTest::addColumn<QString>("onTimer");
    QTest::addColumn<QString>("timer");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("Y") << "Y"
                       << "500" << 500u;
    QTest::newRow("lower-case y") << "y"
                                  << "500" << 500u;
    QTest::newRow("N") << "N"
                       << "500" << 0u;
    QTest::newRow("empty") << ""
                           << "500" << 0u;
    QTest::newRow("yes") << "yes"
                         << "500" << 0u;
    QTest::newRow("Y, invalid timer") << "Y"
                                      << "5,0" << 0u;
}

// A transmit entry begins with its timer, so 2304 is the timer of the first row. It is stored when
// OnTimer is a single Y in either case; the other texts tried give 0 though Timer holds 500.
void TestDeviceParamImage::transmit_timer() {
    QFETCH(QString, onTimer);
    QFETCH(QString, timer);
    QFETCH(quint32, expected);
    ProjectFixture p;
    p.tpdo({{"0x201", "8", onTimer, timer, ""}});
    QCOMPARE(u32At(build(p), 2304), expected);
}

// A row without attributes still makes an entry, with Cob-ID 0x181 for receive, 0x201 for transmit
// and Dimension 8. A TimeOut of -1 is kept as ffffffff, and 0x109 loses its high bits and is
// stored as 09.
void TestDeviceParamImage::row_fallbacks() {
    ProjectFixture p;
    ProjectFixture::writeRaw(p.state.File_RPDO, "<rpdodef><row/><row COB-ID=\"x\" Dimension=\"0x109\" "
                                                "TimeOut=\"-1\"/></rpdodef>");
    ProjectFixture::writeRaw(p.state.File_TPDO, "<Trasmit_PDO><row OnTimer=\"Y\"/></Trasmit_PDO>");
    const QByteArray b = build(p);
    QCOMPARE(b.mid(2048, 16), QByteArray::fromHex("00000000 81010800 ffffffff 81010900"));
    QCOMPARE(b.mid(2304, 8), QByteArray::fromHex("00000000 01020800"));
}

// The receive table has room for 256 / 8 = 32 entries. Entry 31 begins at 2048 + 31 * 8 = 2296,
// and one more would land on the transmit table at 2304, so the last eight of the 40 rows are
// dropped and the count at 196 must say 32.
void TestDeviceParamImage::keeps_first32_rows() {
    ProjectFixture p;
    QList<RpdoRow> rows;
    for (int i = 0; i < 40; ++i)
        rows.append({QString::number(385 + i), "8", QString::number(i), ""});
    p.rpdo(rows);
    const QByteArray b = build(p);
    QCOMPARE(b.size(), 2560);
    QCOMPARE(u32At(b, 196), 32u);
    QCOMPARE(u16At(b, 2048 + 31 * 8 + 4), 385u + 31);
    QCOMPARE(b.mid(2304), QByteArray(256, '\0')); // the transmit table is not overrun
}

// Adding 7 to the node id adds 7 to the byte sum as long as its low byte does not carry. The
// Cob-ID 0x181 would add 0x81 + 0x01 = 130 if the table were counted. At the end the node id is
// restored but the table is not, and the old sum must come back.
void TestDeviceParamImage::checksum_covers_the_block_only() {
    DeviceParamImage image;
    image.Set_Default_Param();
    image.Clear_PDO_Tables();
    const QByteArray before = image.Put_Bank2();
    const ImageField &node = *ImageFields::named(Bank2Layout::Dev_Param, "Node_Id");
    const quint32 nodeId = ImageFields::read(image.param, 0, node);
    ImageFields::write(image.param, 0, node, nodeId + 7);
    ImageFields::write(image.RPDO_Table, 0, *ImageFields::named(Bank2Layout::ReceiveEntry, "Cob_Id"), 0x181);
    const QByteArray after = image.Put_Bank2();
    QCOMPARE(u32At(after, 2044), u32At(before, 2044) + 7);
    ImageFields::write(image.param, 0, node, nodeId);
    QCOMPARE(u32At(image.Put_Bank2(), 2044), u32At(before, 2044));
}

// One DeviceParamImage builds twice, with its files removed in between. The second image must
// equal that of an empty project, so node id 99 and the two receive rows of the first build may
// not linger in the object.
void TestDeviceParamImage::each_build_starts_afresh() {
    ProjectFixture p;
    p.parGen({{ParGen::CAN_ID, "99"}});
    p.rpdo({{"385", "8", "1", ""}, {"386", "8", "2", ""}});
    DeviceParamImage image;
    image.Create_Bank2(ConfigurationFiles::read(p.state.File_ParGen, p.state.File_RPDO, p.state.File_TPDO));
    QFile::remove(p.state.File_ParGen);
    QFile::remove(p.state.File_RPDO);
    const QByteArray b = image.Create_Bank2(ConfigurationFiles::read(p.state.File_ParGen, p.state.File_RPDO, p.state.File_TPDO));
    ProjectFixture empty;
    QCOMPARE(b, build(empty));
}

QTEST_GUILESS_MAIN(TestDeviceParamImage)
#include "tst_device_param_image.moc"
