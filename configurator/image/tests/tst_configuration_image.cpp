/*
 * Checks the bytes of bank.bin as Create_Bank makes them from project files on disk. The image is
 * a 12-byte header of three little-endian offsets, then 3 bytes per receive row, 3 per transmit
 * row and, if ParGen.xml exists, a 21-byte general block ending in the two row counts. The tests
 * go from an empty configuration to a full one, then to values too wide for their field, unusable
 * files and the row limit.
 */
#include "image/configuration_image.h"
#include "image/image_builder.h"
#include "image/tests/project_fixture.h"

class TestConfigurationImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void empty_configuration();
    void par_gen_alone();
    void two_receive_one_transmit();
    void stores_low_bytes();
    void stops_with_a_clear_error_data();
    void stops_with_a_clear_error();
    void row_limit_data();
    void row_limit();

private:
    // Reads the files as they are at the time of the call, so a test writes them first. The buffer
    // starts with a known text, which shows whether a failed build left it alone.
    static QByteArray build(const ProjectFixture &p, bool *ok = nullptr, QString *error = nullptr) {
        QByteArray buf = "untouched";
        const bool built = Create_Bank(ConfigurationFiles::read(p.state.File_ParGen, p.state.File_RPDO, p.state.File_TPDO), buf, error);
        if (ok)
            *ok = built;
        return buf;
    }
};

// With no project files the image is only its header, and all three offsets point just past it, at
// 12.
void TestConfigurationImage::empty_configuration() {
    ProjectFixture p;
    QCOMPARE(build(p), QByteArray::fromHex("0c000000 0c000000 0c000000"));
}

// The general block starts right after the header, and its last two bytes, the row counts, are
// zero.
void TestConfigurationImage::par_gen_alone() {
    ProjectFixture p;
    p.parGen();
    const QByteArray b = build(p);
    QCOMPARE(b.size(), 33);
    QCOMPARE(b.left(12), QByteArray::fromHex("0c000000 0c000000 0c000000"));
    QCOMPARE(b.right(2), QByteArray::fromHex("0000"));
}

// The offsets follow from the row counts: receive rows at 12, transmit rows at 12 + 2 * 3 = 18,
// the general block at 18 + 3 = 21. The block ends at 42, so the counts of 2 and 1 sit at 40 and
// 41. The Cob-IDs are given in three notations: plain decimal, 0x and $.
void TestConfigurationImage::two_receive_one_transmit() {
    ProjectFixture p;
    p.parGen({{ParGen::CAN_ID, "0x7F"}, {ParGen::CAN_Start, "1"}, {ParGen::CAN_NS_Delay, "255"}});
    p.rpdo({{"385", "8", "", "a"}, {"0x182", "2", "", "b"}});
    p.tpdo({{"$201", "4", "Y", "500", "c"}});
    const QByteArray b = build(p);
    QCOMPARE(b.size(), 42);
    QCOMPARE(u32At(b, 0), 12u);
    QCOMPARE(u32At(b, 4), 18u);
    QCOMPARE(u32At(b, 8), 21u);
    QCOMPARE(b.mid(12, 3), QByteArray::fromHex("810108")); // 385 = 0x0181
    QCOMPARE(quint8(b[40]), quint8(2));
    QCOMPARE(quint8(b[41]), quint8(1));
    ProjectFixture::compareGolden(b, "bank_sample.bin");
}

// Create_Bank does not refuse values that are too wide but keeps their low bytes; refusing them is
// left to checkConfiguration. So 300 (0x12C) is stored as 0x2C = 44, Dimension 0x108 as 8, and
// CAN_TO 100000 as 34464.
void TestConfigurationImage::stores_low_bytes() {
    ProjectFixture p;
    p.parGen({{ParGen::ETH_IP1, "300"}, {ParGen::ETH_Port, "10001"}, {ParGen::CAN_TO, "100000"}});
    p.rpdo({{"0x10181", "0x108", "", ""}});
    const QByteArray b = build(p);
    QCOMPARE(b.mid(12, 3), QByteArray::fromHex("810108"));
    // One row of 3 bytes after the 12-byte header puts the general block at 15.
    const int general = 15;
    QCOMPARE(quint8(b[general + 8]), quint8(44));      // ETH_IP1
    QCOMPARE(u16At(b, general + 16), 0x2711u);         // ETH_Port 10001
    QCOMPARE(u16At(b, general + 6), 100000u & 0xFFFF); // CAN_TO
}

// Every text in mentions must occur in the error. Rows are counted from 1, and empty content
// stands for a folder in place of the file.
void TestConfigurationImage::stops_with_a_clear_error_data() {
    QTest::addColumn<QString>("file"); // which project file gets the content
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("row without Dimension")
        << "rpdodef.xml" << QByteArray("<rpdodef><row COB-ID=\"385\"/></rpdodef>")
        << QStringList{"rpdodef.xml", "row 1", "\"Dimension\"", "missing"};
    QTest::newRow("decimal fraction") << "rpdodef.xml"
                                      << QByteArray("<rpdodef><row COB-ID=\"385\" Dimension=\"8\"/><row "
                                                    "COB-ID=\"1,5\" Dimension=\"8\"/></rpdodef>")
                                      << QStringList{"rpdodef.xml", "row 2", "\"COB-ID\"", "\"1,5\""};
    // A dot is not accepted as a thousands separator: the value is refused, not read as 1025.
    QTest::newRow("grouped digits")
        << "Transmit_Pdo.xml"
        << QByteArray("<Trasmit_PDO><row COB-ID=\"1.025\" Dimension=\"8\"/></Trasmit_PDO>")
        << QStringList{"Transmit_Pdo.xml", "row 1", "\"COB-ID\"", "\"1.025\""};
    QTest::newRow("not well-formed") << "Transmit_Pdo.xml"
                                     << QByteArray("<Trasmit_PDO>\n<row COB-ID=\"385\">\n</Trasmit_PDO>")
                                     << QStringList{"Transmit_Pdo.xml", "line 3, column"};
    QTest::newRow("element missing") << "ParGen.xml"
                                     << QByteArray("<GeneralParameter><CAN_ID>1</CAN_ID></GeneralParameter>")
                                     << QStringList{"ParGen.xml", "\"CAN_BR\"", "missing"};
    // CAN_ID and CAN_BR are present so that the text of CAN_Start is the first thing wrong.
    QTest::newRow("element not integer text")
        << "ParGen.xml"
        << QByteArray("<GeneralParameter><CAN_ID>1</CAN_ID><CAN_BR>8</CAN_BR><CAN_Start>true</CAN_Start>"
                      "</GeneralParameter>")
        << QStringList{"ParGen.xml", "\"CAN_Start\"", "\"true\""};
    QTest::newRow("other root") << "ParGen.xml" << QByteArray("<Settings><CAN_ID>1</CAN_ID></Settings>")
                                << QStringList{"ParGen.xml", "GeneralParameter", "Settings"};
    QTest::newRow("folder in place of the file")
        << "rpdodef.xml" << QByteArray() << QStringList{"rpdodef.xml"};
}

// Starts from three good files and spoils one, so the error can only come from that one. The
// message must be a single line, and the output buffer must keep its earlier content.
void TestConfigurationImage::stops_with_a_clear_error() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, mentions);
    ProjectFixture p;
    p.parGen();
    p.rpdo({{"385", "8", "", ""}});
    p.tpdo({{"641", "8", "N", "", ""}});
    const QString path = QDir(p.state.Project_Dir).filePath(file);
    QFile::remove(path);
    if (content.isEmpty())
        QVERIFY(QDir().mkdir(path));
    else
        ProjectFixture::writeRaw(path, content);

    bool ok = true;
    QString error;
    const QByteArray b = build(p, &ok, &error);
    QVERIFY(!ok);
    QCOMPARE(b, QByteArray("untouched"));
    QVERIFY(!error.contains('\n'));
    for (const QString &m : mentions)
        QVERIFY2(error.contains(m), qPrintable(error));

    // The whole build stops too, and leaves the caller's images as they were.
    ImageBuffers images{"old bank", "old bank2"};
    QVERIFY(!Create_Bin(p.state, images, &error));
    QCOMPARE(images.Bank_Buf, QByteArray("old bank"));
    QCOMPARE(images.Bank2_Buf, QByteArray("old bank2"));
}

// The row count is stored in one byte, so 255 is the most an image can describe. The smaller
// limits of the editors do not apply at this level, which is why 17 rows build.
void TestConfigurationImage::row_limit_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("builds");
    QTest::newRow("17 rows, more than an editor allows") << 17 << true;
    QTest::newRow("255 rows") << 255 << true;
    QTest::newRow("256 rows") << 256 << false;
}

void TestConfigurationImage::row_limit() {
    QFETCH(int, rows);
    QFETCH(bool, builds);
    ProjectFixture p;
    p.parGen();
    QByteArray xml = "<rpdodef>";
    for (int i = 0; i < rows; ++i)
        xml += "<row COB-ID=\"" + QByteArray::number(385 + i) + "\" Dimension=\"8\"/>";
    ProjectFixture::writeRaw(p.state.File_RPDO, xml + "</rpdodef>");
    bool ok = false;
    QString error;
    const QByteArray b = build(p, &ok, &error);
    QCOMPARE(ok, builds);
    if (!builds) {
        QVERIFY2(error.contains("rpdodef.xml") && error.contains("256 rows") && error.contains("255"),
                 qPrintable(error));
        return;
    }
    // For 255 rows this is 12 + 765 + 21 = 798 bytes. The last row then starts at 12 + 3 * 254 =
    // 774 and holds Cob-ID 385 + 254 = 639, which shows that no row was lost or shifted.
    QCOMPARE(b.size(), 12 + 3 * rows + 21);
    QCOMPARE(u32At(b, 8), quint32(12 + 3 * rows));
    QCOMPARE(u16At(b, 12 + 3 * (rows - 1)), quint32(385 + rows - 1));
    QCOMPARE(quint8(b[b.size() - 2]), quint8(rows));
}

QTEST_GUILESS_MAIN(TestConfigurationImage)
#include "tst_configuration_image.moc"
