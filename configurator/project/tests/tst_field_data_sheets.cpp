/*
 * Feeds short data sheet texts through parse, readNodePdos and importNodePdos and compares the
 * errors, the Cob-IDs of the rows and the summary. The data slot holds the cases and the test slot
 * runs the same chain on each of them. No node ID is ever handed in, so $NODEID can be resolved
 * only from the sheet's own commissioning section.
 */
#include "project/data_sheet.h"
#include "project/pdo_import.h"

#include <QTest>

// Data sheets as devices in the field come with them: PDOs switched off, the commissioning section
// spelled in English, a PDO the converter cannot take among good ones.
class TestFieldDataSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sheets_as_the_field_writes_them_data();
    void sheets_as_the_field_writes_them();
};

void TestFieldDataSheets::sheets_as_the_field_writes_them_data() {
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QStringList>("cobIds"); // of the rows imported
    QTest::addColumn<QStringList>("summary");
    QTest::addColumn<QStringList>("errors");
    // TPDO1's mapping: one entry, whose low byte 0x08 is its length in bits, hence the "1 byte" in
    // the summaries.
    const QByteArray mapsOneByte = "[1A00sub0]\nDefaultValue=1\n[1A00sub1]\nDefaultValue=0x60000008\n";
    const QString off = QStringLiteral("rpdodef.xml: TPDO%1 skipped: switched off (bit 31 of its Cob-ID)");
    // Bit 31 shows in the constant part of the Cob-ID, so a PDO that is off must not raise the
    // demand for a node ID.
    QTest::newRow("every PDO off, no node ID known")
        << QByteArray("[1800sub1]\nDefaultValue=$NODEID+0x80000180\n[1801sub1]\nDefaultValue=0x80000280+$NODEID\n")
        << false << QStringList() << QStringList{off.arg(1), off.arg(2)} << QStringList();
    QTest::newRow("one PDO on needs the node ID")
        << QByteArray("[1800sub1]\nDefaultValue=$NODEID+0x80000180\n[1801sub1]\nDefaultValue=0x280+$NODEID\n")
        << false << QStringList() << QStringList()
        << QStringList{"node.eds:4: uses $NODEID, and no node ID is known"};
    // 0x180 plus NodeID 5 gives 0x185. The other spelling is accepted, but leaves a note ahead of
    // the row's line.
    QTest::newRow("[DeviceCommissioning], the English spelling")
        << "[DeviceCommissioning]\nNodeID=5\n[1800sub1]\nDefaultValue=$NODEID+0x180\n" + mapsOneByte << false
        << QStringList{"0x185"}
        << QStringList{"node.eds:2: NodeID read from [DeviceCommissioning]; CiA 306 spells the section "
                       "[DeviceComissioning]",
                       "rpdodef.xml: TPDO1 Cob-ID 0x185, 1 byte: row 1 added"}
        << QStringList();
    QTest::newRow("[DeviceComissioning], the standard's spelling")
        << "[DeviceComissioning]\nNodeID=5\n[1800sub1]\nDefaultValue=$NODEID+0x180\n" + mapsOneByte << false
        << QStringList{"0x185"} << QStringList{"rpdodef.xml: TPDO1 Cob-ID 0x185, 1 byte: row 1 added"}
        << QStringList();
    const QByteArray twoFaulty = "[1800sub1]\nDefaultValue=0x181\n" + mapsOneByte +
                                 "[1801sub1]\nDefaultValue=0x20000281\n[1802sub1]\nDefaultValue=0x1000381\n";
    const QString extended =
        QStringLiteral("node.eds:7: TPDO2: cannot be imported: a 29-bit identifier (bit 29 of Cob-ID 0x20000281)");
    const QString reserved = QStringLiteral("node.eds:9: TPDO3: cannot be imported: bits 11 to 28 of Cob-ID "
                                            "0x1000381 are set");
    QTest::newRow("faulty PDOs: all or nothing")
        << twoFaulty << false << QStringList() << QStringList() << QStringList{extended, reserved};
    // The same reasons move from the errors to the summary, and the good PDO gets its row.
    QTest::newRow("faulty PDOs, --partial")
        << twoFaulty << true << QStringList{"0x181"}
        << QStringList{extended + "; not imported", reserved + "; not imported",
                       "rpdodef.xml: TPDO1 Cob-ID 0x181, 1 byte: row 1 added"}
        << QStringList();
}

void TestFieldDataSheets::sheets_as_the_field_writes_them() {
    QFETCH(QByteArray, sheet);
    QFETCH(bool, partial);
    QFETCH(QStringList, cobIds);
    QFETCH(QStringList, summary);
    QFETCH(QStringList, errors);
    QString error;
    const auto parsed = DataSheet::parse(sheet, QStringLiteral("node.eds"), &error);
    QVERIFY2(parsed, qPrintable(error));
    const NodePdoList pdos = readNodePdos(*parsed, PdoTable::Receive, std::nullopt);
    const PdoImport result = importNodePdos({}, PdoTable::Receive, pdos, 10, "rpdodef.xml", partial);
    // Errors come first, so that a failing case shows its reason before the rows are compared.
    QCOMPARE(result.errors, errors);
    QStringList imported;
    for (const QStringList &row : result.rows)
        imported << row.value(0);
    QCOMPARE(imported, cobIds);
    QCOMPARE(result.summary, summary);
}

QTEST_GUILESS_MAIN(TestFieldDataSheets)
#include "tst_field_data_sheets.moc"
