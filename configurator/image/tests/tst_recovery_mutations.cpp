// Images mutated from sound ones: the recovery either refuses one with a reason, or what it makes
// of it passes the check without an error and builds back into the same bytes. Never a
// configuration that --check rejects or that does not rebuild.
#include "image/tests/recovery_fixture.h"
#include "lang/check_texts.h"
#include "project/bank2_layout.h"
#include "project/bank_layout.h"

#include <QFile>
#include <QTest>

namespace {

// What a data row expects of all its mutants. Either suits mutations that may happen to give
// another valid image; the test then requires only a reasoned refusal or a clean rebuild. The rows
// store it as an int, which needs no metatype registration.
enum Outcome { Either, Refused, Accepted };

// Ends the whole run when a sample cannot be opened, since the rows made from it would mean
// nothing.
QByteArray sample(const char *name) {
    QFile f(QStringLiteral(SW_TEST_DATA "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing sample %s", name);
    return f.readAll();
}

// The bytes of a bank2.bin with its checksum made right again, so the mutation reaches the fields.
QByteArray mended(QByteArray b) {
    // Other sizes pass through unchanged, so withField can call this for a bank.bin too.
    if (b.size() != Bank2Layout::ImageSize)
        return b;
    quint32 sum = 0;
    // Without the cast a signed char of 0xFF would add -1 to the sum and not 255.
    for (int i = 0; i < Bank2Layout::ChecksumOffset; ++i)
        sum += quint8(b[i]);
    ImageFields::write(b, 0, Bank2Layout::Checksum, sum);
    return b;
}

// Goes by size alone, so a bank.bin of exactly this length also counts; the rebuild check below
// allows for that.
bool isBank2(const QByteArray &b) {
    return b.size() == Bank2Layout::ImageSize;
}

// Every byte set to value in turn (bytes that hold it already are left out).
QList<QByteArray> everyByte(const QByteArray &image, quint8 value, bool mend) {
    QList<QByteArray> out;
    for (int i = 0; i < image.size(); ++i) {
        if (quint8(image[i]) == value)
            continue;
        QByteArray b = image;
        b[i] = char(value);
        // A changed checksum byte must stay changed: mending would restore the sound image and the
        // mutant would test nothing. Bytes from the receive table on lie outside the sum, so
        // mending leaves them as they are.
        const bool checksum = i >= Bank2Layout::ChecksumOffset && i < Bank2Layout::ReceiveTable;
        out << (mend && isBank2(b) && !checksum ? mended(b) : b);
    }
    return out;
}

// Works on its own copy, so the sample it was given can be used for the next row. The field's
// offset counts from at, which is 0 for the parameter block and the start of a row or entry for
// the tables.
QByteArray withField(QByteArray b, qsizetype at, const ImageField &f, quint32 value) {
    ImageFields::write(b, at, f, value);
    return mended(b);
}

// The name must be one of the block's fields, as the pointer found is dereferenced at once. The
// same holds for entry below.
const ImageField &dev(const char *name) {
    return *ImageFields::named(Bank2Layout::Dev_Param, name);
}

const ImageField &entry(PdoTable table, const char *name) {
    return *ImageFields::named(Bank2Layout::entry(table), name);
}

// A Dip-Switch configuration with every table column in use, built here.
Images builtDipSwitch() {
    // Type 1 is needed for the twelve receive rows, as the older device takes ten.
    ParGenValues v = ParGenValues::defaults();
    v.set(ParGen::Device_Type, "1");
    v.set(ParGen::CAN_NetStart, "1");
    v.set(ParGen::CAN_NS_Delay, "7");
    v.set(ParGen::EN_GAT, "1");
    QList<PdoRow> rpdo, tpdo;
    for (int i = 0; i < 12; ++i)
        rpdo << PdoRow{QString::number(0x181 + i), QString::number(1 + i % 8), QString::number(i * 50), ""};
    // The two rows cover both values of the Y/N column, and a timer that is given as well as one
    // left empty.
    tpdo << PdoRow{"0x201", "8", "Y", "250", ""} << PdoRow{"0x202", "2", "N", "", ""};
    return build(filesOf(true, v, rpdo, tpdo));
}

} // namespace

class TestRecoveryMutations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refused_or_checked_and_rebuilt_data();
    void refused_or_checked_and_rebuilt();
};

// Makes three groups of rows: sound images with each byte overwritten, bank2.bin with a stale
// checksum, and single fields set just outside what is allowed. One row can carry thousands of
// mutants, which the test goes through in a loop.
void TestRecoveryMutations::refused_or_checked_and_rebuilt_data() {
    QTest::addColumn<QList<QByteArray>>("mutants");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("says"); // in the reason of every refusal, when given

    const QByteArray bank = sample("bank_sample.bin");
    const QByteArray bank2 = sample("bank2_sample.bin");
    const Images dipSwitch = builtDipSwitch();
    const QList<std::pair<const char *, QByteArray>> sound{
        {"bank_sample.bin", bank},
        {"bank2_sample.bin", bank2},
        {"bank2_defaults.bin", sample("bank2_defaults.bin")},
        {"built bank.bin", dipSwitch.bank},
        {"built bank2.bin", dipSwitch.bank2}};
    for (const auto &[name, image] : sound) {
        // The unchanged image must be accepted first; otherwise a refusal of its mutants would
        // prove nothing.
        QTest::addRow("%s as it is", name) << QList<QByteArray>{image} << int(Accepted) << QString();
        for (quint8 value : {0x00, 0x01, 0x09, 0x80, 0xFF})
            QTest::addRow("%s, each byte 0x%02x", name, value)
                << everyByte(image, value, true) << int(Either) << QString();
    }
    // Raising one byte moves the sum by 1, or by -255 when 0xFF wraps to 0, so none of these can
    // match the stored checksum by chance.
    QList<QByteArray> raised;
    for (int i = 0; i < Bank2Layout::ChecksumOffset; ++i) {
        QByteArray b = bank2;
        b[i] = char(b[i] + 1);
        raised << b;
    }
    QTest::newRow("bank2.bin, a byte raised, checksum not mended") << raised << int(Refused) << "checksum";

    using BankLayout::GeneralBlock;
    // The general block lies behind tables of variable length, so its place is read from the
    // sample's header.
    const qsizetype general = ImageFields::read(bank, 0, BankLayout::GeneralBlockAt);
    // Rows are counted through both tables, receive first. The sample has two receive rows, so row
    // 2 is the first transmit row and is reported as Transmit_Pdo.xml:1. Field 0 is the Cob-ID,
    // field 1 the dimension.
    const auto bankRow = [&](int row, int field, quint32 value) {
        return withField(bank, BankLayout::HeaderBytes + row * BankLayout::RowBytes, BankLayout::Row[field],
                         value);
    };
    const auto bankGeneral = [&](const char *name, quint32 value) {
        return withField(bank, general, *ImageFields::named(GeneralBlock, name), value);
    };
    // Here i counts from 0 within one table, while the messages count rows from 1.
    const auto bank2Entry = [&](PdoTable table, int i, const char *name, quint32 value) {
        return withField(bank2, Bank2Layout::tableAt(table) + i * Bank2Layout::EntryBytes, entry(table, name),
                         value);
    };
    const auto bank2Field = [&](const char *name, quint32 value) {
        return withField(bank2, 0, dev(name), value);
    };

    QTest::newRow("bank.bin Dimension 9")
        << QList{bankRow(0, 1, 9)} << int(Refused) << "rpdodef.xml:1: error:";
    QTest::newRow("bank.bin Dimension 0")
        << QList{bankRow(1, 1, 0)} << int(Refused) << "rpdodef.xml:2: error:";
    // 0x180 is one below the lowest Cob-ID allowed, 0x181, and 0x580 in the next row is one above
    // the highest, 0x57F.
    QTest::newRow("bank.bin Cob-ID 0x180")
        << QList{bankRow(0, 0, 0x180)} << int(Refused) << "rpdodef.xml:1: error:";
    QTest::newRow("bank.bin Cob-ID 0x580")
        << QList{bankRow(2, 0, 0x580)} << int(Refused) << "Transmit_Pdo.xml:1: error:";
    QTest::newRow("bank.bin node ID 0")
        << QList{bankGeneral("CAN_ID", 0)} << int(Refused) << "ParGen.xml: CAN_ID: error:";
    // The tables still hold two receive rows, so a count of 3 contradicts the header's offsets.
    QTest::newRow("bank.bin counts too large")
        << QList{bankGeneral("nR", 3)} << int(Refused) << "general block counts 3 receive";
    QTest::newRow("bank2.bin Dimension 9") << QList{bank2Entry(PdoTable::Receive, 0, "Data_Length", 9)}
                                           << int(Refused) << "rpdodef.xml:1: error:";
    QTest::newRow("bank2.bin Cob-ID 0x180") << QList{bank2Entry(PdoTable::Receive, 1, "Cob_Id", 0x180)}
                                            << int(Refused) << "rpdodef.xml:2: error:";
    QTest::newRow("bank2.bin Cob-ID 0x580") << QList{bank2Entry(PdoTable::Transmit, 0, "Cob_Id", 0x580)}
                                            << int(Refused) << "Transmit_Pdo.xml:1: error:";
    // One more than the longest timer, 100000000.
    QTest::newRow("bank2.bin timer too long")
        << QList{bank2Entry(PdoTable::Transmit, 0, "Time_Value", 100000001)} << int(Refused)
        << "Transmit_Pdo.xml:1: error:";
    QTest::newRow("bank2.bin counts too large")
        << QList{bank2Field("Rpdo_Count", 17)} << int(Refused) << "holds 17 receive";
    // The entry that the raised count takes in was never filled, so it is read as a second row and
    // fails the check.
    QTest::newRow("bank2.bin count past its rows")
        << QList{bank2Field("Tpdo_Count", 2)} << int(Refused) << "Transmit_Pdo.xml:2: error:";
    // The second entry still has content. Dropping it silently would give a rebuild with other
    // bytes, so the image is refused.
    QTest::newRow("bank2.bin rows past the count")
        << QList{bank2Field("Rpdo_Count", 1)} << int(Refused) << "receive entry 2 lies past the 1";
    // The image holds the rate itself while the configuration holds a code from 1 to 8, so a rate
    // that belongs to no code cannot be written back.
    QTest::newRow("bank2.bin bit rate of no code")
        << QList{bank2Field("Can_Bit_Rate", 123456)} << int(Refused)
        << "Can_Bit_Rate at 0 holds 123456, which no CAN_BR gives";
    // The configuration counts this delay in whole seconds: 1500 ms lies between 1 and 2, and
    // neither would build back into 1500.
    QTest::newRow("bank2.bin delay not in seconds") << QList{bank2Field("Net_Start_Delay_Ms", 1500)}
                                                    << int(Refused) << "Net_Start_Delay_Ms at 164 holds 1500";
    // One ETH_Port fills both port fields, so two different values cannot come from one
    // configuration.
    QTest::newRow("bank2.bin port copy differs")
        << QList{bank2Field("Data_Port_Copy", 7)} << int(Refused) << "another field of ETH_Port";
    QTest::newRow("bank2.bin node ID 200")
        << QList{bank2Field("Node_Id", 200)} << int(Refused) << "ParGen.xml: CAN_ID: error:";
    // The layout has no name to look up for this byte, so a one-byte field at offset 300 is made
    // on the spot.
    QTest::newRow("bank2.bin a reserved byte set")
        << QList{withField(bank2, 0, ImageField{300, 1, "x"}, 1)} << int(Refused) << "byte 300, holds 1";
}

// Takes each mutant through recovery, check and build, and stops at the first that breaks the
// rule. The mutant number in the message is its position in the row's list.
void TestRecoveryMutations::refused_or_checked_and_rebuilt() {
    QFETCH(QList<QByteArray>, mutants);
    QFETCH(int, outcome);
    QFETCH(QString, says);
    QVERIFY(!mutants.isEmpty());
    const ConfigurationCheckTexts texts = builtInCheckTexts();
    for (qsizetype n = 0; n < mutants.size(); ++n) {
        const QByteArray &image = mutants[n];
        const QString which = QStringLiteral("mutant %1").arg(n);
        QStringList errors;
        const auto recovered = recoverConfiguration({image}, texts, &errors);
        if (!recovered) {
            // A refusal must be allowed by the row and must give a reason; the expected text, when
            // there is one, may stand in any of the error lines.
            QVERIFY2(outcome != Accepted, qPrintable(which + ": " + errors.join('\n')));
            QVERIFY2(!errors.isEmpty() && !errors.first().isEmpty(), qPrintable(which));
            QVERIFY2(says.isEmpty() || errors.join('\n').contains(says),
                     qPrintable(which + ": " + errors.join('\n')));
            continue;
        }
        QVERIFY2(outcome != Refused, qPrintable(which + " was accepted"));
        const ConfigurationFiles files = filesOf(*recovered);
        const ConfigurationReport report = checkConfiguration(files, texts);
        QVERIFY2(!report.hasErrors(), qPrintable(which + ": " + report.lines().join('\n')));
        const Images again = build(files);
        // An image of bank2.bin's size is compared with the rebuilt bank.bin if it begins with
        // that one, which covers a bank.bin that happens to have this length.
        const QByteArray &rebuilt =
            isBank2(image) && !image.startsWith(again.bank) ? again.bank2 : again.bank;
        // Has to come before the next check: it ensures that the image is at least as long as the
        // rebuilt one, so the length of the erased tail cannot be negative.
        QVERIFY2(image.startsWith(rebuilt), qPrintable(which));
        QVERIFY2(image.mid(rebuilt.size()) == QByteArray(image.size() - rebuilt.size(), char(0xFF)),
                 qPrintable(which + ": bytes after the image are not erased"));
    }
}

QTEST_GUILESS_MAIN(TestRecoveryMutations)
#include "tst_recovery_mutations.moc"
