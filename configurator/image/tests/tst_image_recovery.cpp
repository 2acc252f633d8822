// From a device's images back to a configuration: building what was recovered gives the images
// it came from, byte for byte; anything that is not an image is refused with a reason.
#include "common/testing/full_disk.h"
#include "image/tests/recovery_fixture.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A configuration within every rule, its values drawn from their whole ranges.
ConfigurationFiles randomConfiguration(QRandomGenerator &random) {
    // QRandomGenerator::bounded leaves out its upper bound, so the + 1 makes high reachable:
    // pick(1, 127) can return both 1 and 127.
    auto pick = [&](int low, int high) { return QString::number(random.bounded(low, high + 1)); };
    ParGenValues v = ParGenValues::defaults();
    // Drawn before the rest because the range of CAN_TO and the number of rows both depend on the
    // device type.
    const bool dipSwitch = random.bounded(2);
    v.set(ParGen::Device_Type, dipSwitch ? "1" : "0");
    v.set(ParGen::CAN_ID, pick(1, 127));
    v.set(ParGen::CAN_BR, pick(1, 8));
    v.set(ParGen::CAN_Start, pick(0, 1));
    v.set(ParGen::CAN_NetStart, pick(0, 1));
    v.set(ParGen::CAN_NS_Delay, pick(0, 255));
    v.set(ParGen::CAN_TO, pick(0, dipSwitch ? 100000 : 65535));
    // Adding k to the first index works because the four octets of an address have consecutive
    // indices; an enumerator put between them would send values to the wrong field.
    for (int k = 0; k < 4; ++k) {
        v.set(ParGen::Index(ParGen::ETH_IP1 + k), pick(0, 255));
        v.set(ParGen::Index(ParGen::ETH_SM1 + k), pick(0, 255));
        v.set(ParGen::Index(ParGen::ETH_GAT1 + k), pick(0, 255));
    }
    v.set(ParGen::EN_GAT, pick(0, 1));
    v.set(ParGen::ETH_Port, pick(0, 65535));
    v.set(ParGen::ETH_Proto, pick(0, 1));
    // A table longer than ten rows also keeps ParGen.xml in the result. Of the shorter draws,
    // about one in eight is made without it.
    const int limit = dipSwitch ? 16 : 10;
    QList<RpdoRow> rpdo;
    QList<TpdoRow> tpdo;
    // The row count is drawn once, in the initialiser, and counted down; drawn in the condition it
    // would change on every pass. limit + 1 lets the table be empty or exactly full.
    for (int i = random.bounded(limit + 1); i > 0; --i)
        rpdo << RpdoRow{pick(0x181, 0x57F), pick(1, 8), pick(0, 100000000), "m"};
    // The braces evaluate their values from left to right, so the draws are taken in a fixed order
    // and the same seed gives the same rows with any compiler.
    for (int i = random.bounded(limit + 1); i > 0; --i)
        tpdo << TpdoRow{pick(0x181, 0x57F), pick(1, 8), random.bounded(2) ? "Y" : "N", pick(0, 100000000), ""};
    // Without ParGen.xml the tables are the older device's.
    return filesOf(random.bounded(8) != 0 || rpdo.size() > 10 || tpdo.size() > 10, v, rpdo, tpdo);
}

// Gives the reasons for a refusal. A successful recovery returns a marker that contains none of
// the expected texts, so an image accepted by mistake fails the comparison and shows up in its
// message.
QStringList recoverErrors(const QList<QByteArray> &images) {
    QStringList errors;
    const auto c = recoverConfiguration(images, &errors);
    return c ? QStringList{QStringLiteral("(recovered)")} : errors;
}

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data only
// supplies the rows for the slot of the same name without the ending.
class TestImageRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void built_again_gives_the_same_bytes_data();
    void built_again_gives_the_same_bytes();
    void random_configurations_round_trip();
    void what_is_not_an_image_is_refused_data();
    void what_is_not_an_image_is_refused();
    void says_what_was_assumed();
    void folder_is_made_whole_or_not_at_all();
};

// Each row lists only what differs from the defaults, as NAME=value pairs, and how many rows the
// two tables get; the test slot makes the row contents itself.
void TestImageRecovery::built_again_gives_the_same_bytes_data() {
    QTest::addColumn<bool>("hasParGen");
    QTest::addColumn<QStringList>("parGen"); // NAME=value
    QTest::addColumn<int>("receiveRows");
    QTest::addColumn<int>("transmitRows");

    const QStringList low{"CAN_ID=1",  "CAN_BR=1",  "CAN_Start=0", "CAN_NetStart=0", "CAN_NS_Delay=0",
                          "CAN_TO=0",  "ETH_IP1=0", "ETH_IP4=0",   "ETH_SM1=0",      "ETH_SM4=0",
                          "EN_GAT=1",  "ETH_GAT1=0", "ETH_GAT4=0", "ETH_Port=0",     "ETH_Proto=0"};
    const QStringList high{"CAN_ID=127",   "CAN_BR=8",      "CAN_Start=1",  "CAN_NetStart=1",
                           "CAN_NS_Delay=255", "CAN_TO=65535", "ETH_IP1=255",  "ETH_IP4=255",
                           "ETH_SM1=255",  "ETH_SM4=255",   "EN_GAT=1",     "ETH_GAT1=254",
                           "ETH_GAT4=255", "ETH_Port=65535", "ETH_Proto=1"};
    QTest::newRow("no files at all") << false << QStringList() << 0 << 0;
    QTest::newRow("rows without ParGen.xml") << false << QStringList() << 10 << 1;
    QTest::newRow("defaults, empty tables") << true << QStringList() << 0 << 0;
    QTest::newRow("low bounds, older device") << true << (low + QStringList{"Device_Type=0"}) << 1 << 1;
    QTest::newRow("high bounds, older device") << true << (high + QStringList{"Device_Type=0"}) << 10 << 10;
    // Pairs are applied in order, so the later CAN_TO=100000 replaces the 65535 that comes with
    // the high list.
    QTest::newRow("high bounds, Dip-Switch device")
        << true << (high + QStringList{"Device_Type=1", "CAN_TO=100000"}) << 16 << 16;
    QTest::newRow("Dip-Switch device, ten rows") << true << QStringList{"Device_Type=1"} << 10 << 0;
    // An octet is given although the gateway is off. Only images are compared, so the recovered
    // text may differ as long as it builds into the same bytes.
    QTest::newRow("gateway off") << true << QStringList{"EN_GAT=0", "ETH_GAT1=7"} << 0 << 3;
}

// Compares images and not configurations, because several texts can build into the same bytes.
// Build, recover and build again must end where the first build did.
void TestImageRecovery::built_again_gives_the_same_bytes() {
    QFETCH(bool, hasParGen);
    QFETCH(QStringList, parGen);
    QFETCH(int, receiveRows);
    QFETCH(int, transmitRows);
    ParGenValues v = ParGenValues::defaults();
    // The first section is the name before the equals sign, the second everything after it. The
    // name must be a known parameter, since its index is used directly.
    for (const QString &pair : parGen)
        v.set(ParGen::Index(ParGen::indexOf(pair.section('=', 0, 0))), pair.section('=', 1));
    QList<RpdoRow> rpdo;
    QList<TpdoRow> tpdo;
    // Cob-IDs count down from 0x57F here and up from 0x181 below, so even 16 rows in each table
    // (0x570 to 0x57F, 0x181 to 0x190) share none. The dimension runs 8, 7 ... 1 and starts again
    // at 8 for the ninth row.
    for (int i = 0; i < receiveRows; ++i)
        rpdo << RpdoRow{QString::number(0x57F - i), QString::number(8 - i % 8), QString::number(i * 1000), ""};
    // The first timer is 100000000, the top of the range, and the following ones go down from it.
    for (int i = 0; i < transmitRows; ++i)
        tpdo << TpdoRow{QString::number(0x181 + i), "1", i % 2 ? "Y" : "N", QString::number(100000000 - i), ""};
    const Images original = build(filesOf(hasParGen, v, rpdo, tpdo));

    // Each image alone must be enough, and for the pair the order must not matter, as the images
    // are passed without saying which is which.
    const QList<QList<QByteArray>> inputs{{original.bank}, {original.bank2}, {original.bank, original.bank2},
                                          {original.bank2, original.bank}};
    for (const QList<QByteArray> &images : inputs) {
        QStringList errors;
        const auto recovered = recoverConfiguration(images, &errors);
        QVERIFY2(recovered, qPrintable(errors.join('\n')));
        const Images again = build(*recovered);
        // An image carries no label here either, so it has to equal one of the two rebuilt ones.
        // With a single input the other rebuilt image is not compared, as it may rest on assumed
        // values.
        for (const QByteArray &image : images)
            QVERIFY(image == again.bank || image == again.bank2);
    }
    // A device's memory read back past the image's end is erased.
    QStringList errors;
    QVERIFY(recoverConfiguration({original.bank + QByteArray(300, char(0xFF))}, &errors));
    QVERIFY(recoverConfiguration({original.bank2 + QByteArray(1536, char(0xFF))}, &errors));
    // The whole 16 KiB configuration memory, as the updaters' --read-config copies it.
    const QByteArray memory = original.bank + QByteArray(0x4000 - original.bank.size(), char(0xFF));
    const auto fromMemory = recoverConfiguration({memory}, &errors);
    QVERIFY2(fromMemory, qPrintable(errors.join('\n')));
    QCOMPARE(build(*fromMemory).bank, original.bank);
}

// Recovers random configurations from bank.bin, from bank2.bin and from both, with the same
// comparison as the fixed rows above.
void TestImageRecovery::random_configurations_round_trip() {
    // The fixed seed repeats the same 300 configurations in each run, so the case number in a
    // failure message is enough to find it again. An added or removed draw in randomConfiguration
    // changes all the cases after it.
    QRandomGenerator random(48260);
    for (int n = 0; n < 300; ++n) {
        const Images original = build(randomConfiguration(random));
        for (const QList<QByteArray> &images :
             QList<QList<QByteArray>>{{original.bank}, {original.bank2}, {original.bank, original.bank2}}) {
            QStringList errors;
            const auto recovered = recoverConfiguration(images, &errors);
            QVERIFY2(recovered, qPrintable(QStringLiteral("case %1: %2").arg(n).arg(errors.join('\n'))));
            const Images again = build(*recovered);
            for (const QByteArray &image : images)
                QVERIFY2(image == again.bank || image == again.bank2, qPrintable(QString::number(n)));
        }
    }
}

// Each image starts from a sound one and is damaged in one place, so that the text in the says
// column can be tied to that damage.
void TestImageRecovery::what_is_not_an_image_is_refused_data() {
    QTest::addColumn<QList<QByteArray>>("images");
    QTest::addColumn<QString>("says");

    ParGenValues v = ParGenValues::defaults();
    const Images sound = build(filesOf(true, v, {RpdoRow{"0x181", "8", "0", ""}}, {}));
    // The second build differs from the first in the node ID alone.
    v.set(ParGen::CAN_ID, "12");
    const Images other = build(filesOf(true, v, {RpdoRow{"0x181", "8", "0", ""}}, {}));

    QByteArray checksum = sound.bank2;
    // The stored checksum is left as it was, so the sum over the bytes no longer matches it.
    checksum[40] = char(checksum[40] + 1);
    QByteArray counts = sound.bank;
    // The tables hold one receive row and no transmit row, so a count of 2 in the general block
    // agrees with neither.
    counts[counts.size() - 2] = 2;
    QByteArray offsets = sound.bank;
    // After a 12-byte header and one row of three bytes the next table begins at 15. With 16 the
    // receive table would be four bytes long, which is no whole number of rows.
    offsets[4] = 16;
    QByteArray tail = sound.bank + "x";
    QByteArray constant = sound.bank2;
    // The field holds 9600, or 0x2580, with its low byte first. Clearing that byte leaves 0x2500,
    // the 9472 that the expected message names.
    constant[12] = 0; // a field the configuration never sets, the checksum mended
    quint32 sum = 0;
    for (int i = 0; i < 2044; ++i)
        sum += quint8(constant[i]);
    // The sum is stored with its lowest byte first. Without this step the image would be refused
    // for its checksum and the changed constant would not be reached.
    for (int i = 0; i < 4; ++i)
        constant[2044 + i] = char(sum >> (8 * i));
    // A bank.bin put together by hand, with 17 receive rows. Each row is three bytes: Cob-ID 0x181
    // with its low byte first, then dimension 8.
    QByteArray seventeen = QByteArray(12, 0);
    for (int i = 0; i < 17; ++i)
        seventeen += QByteArray::fromHex("810108");
    // The header offsets: receive rows from 12, transmit rows and general block both from 12 + 51
    // = 63. The transmit table is therefore empty, and the image ends where the block would begin.
    seventeen[0] = 12;
    seventeen[4] = char(12 + 51);
    seventeen[8] = char(12 + 51);

    QTest::newRow("empty") << QList<QByteArray>{QByteArray()} << "empty";
    QTest::newRow("erased memory") << QList<QByteArray>{QByteArray(4096, char(0xFF))} << "erased";
    QTest::newRow("too short") << QList<QByteArray>{QByteArray(7, 1)} << "too short";
    QTest::newRow("bad checksum") << QList<QByteArray>{checksum} << "checksum";
    QTest::newRow("a constant changed") << QList<QByteArray>{constant} << "offset 12 holds 9472; every bank2.bin holds 9600";
    QTest::newRow("counts disagree with the tables") << QList<QByteArray>{counts} << "general block counts";
    QTest::newRow("offsets do not fit") << QList<QByteArray>{offsets} << "offsets";
    QTest::newRow("bytes after the image") << QList<QByteArray>{tail} << "not erased";
    QTest::newRow("rows beyond the capacity") << QList<QByteArray>{seventeen} << "holds at most 16";
    // Even identical copies are refused: two images are accepted only as a bank.bin with a
    // bank2.bin.
    QTest::newRow("two bank.bin") << QList<QByteArray>{sound.bank, sound.bank} << "one of each";
    // Both images are sound by themselves; only comparing them shows that their node IDs differ.
    QTest::newRow("images of two configurations") << QList<QByteArray>{sound.bank, other.bank2}
                                                  << "do not hold one configuration";
}

void TestImageRecovery::what_is_not_an_image_is_refused() {
    QFETCH(QList<QByteArray>, images);
    QFETCH(QString, says);
    const QStringList errors = recoverErrors(images);
    QVERIFY2(errors.join('\n').contains(says), qPrintable(errors.join('\n')));
}

// What an image does not hold has to be filled in, and the recovery must list each such guess in
// assumed. Which guesses there are depends on the images given and on the number of rows.
void TestImageRecovery::says_what_was_assumed() {
    ParGenValues v = ParGenValues::defaults();
    // One row more than the older device takes, so the row count alone settles the device type.
    QList<RpdoRow> eleven;
    for (int i = 0; i < 11; ++i)
        eleven << RpdoRow{QString::number(0x181 + i), "8", "5", "m"};
    v.set(ParGen::Device_Type, "1");
    const Images large = build(filesOf(true, v, eleven, {}));
    QStringList errors;
    const auto fromLarge = recoverConfiguration({large.bank}, &errors);
    QVERIFY(fromLarge);
    QCOMPARE(fromLarge->parGen.value(ParGen::Device_Type), QStringLiteral("1"));
    QVERIFY(fromLarge->assumed.join('\n').contains("more than 10 rows"));
    QVERIFY(fromLarge->assumed.join('\n').contains("ETH_GAT1"));
    QVERIFY(fromLarge->assumed.join('\n').contains("TimeOut 0"));

    // Two rows fit either device, so here the type is a guess and has to be reported as one.
    const Images small = build(filesOf(true, ParGenValues::defaults(), eleven.mid(0, 2), {}));
    const auto fromSmall = recoverConfiguration({small.bank}, &errors);
    QVERIFY(fromSmall);
    QVERIFY(fromSmall->assumed.join('\n').contains("till April 2014 (with Jumper)\" is assumed"));
    // bank2.bin holds the device, the gateway and the timing: nothing of those is assumed.
    const auto both = recoverConfiguration({large.bank, large.bank2}, &errors);
    QVERIFY(both);
    // The TimeOut of 5 can only come from bank2.bin; from bank.bin alone it was reported as
    // assumed to be 0.
    QCOMPARE(both->rpdo.first().timeOut, QStringLiteral("5"));
    QVERIFY(!both->assumed.join('\n').contains("Device_Type"));
}

void TestImageRecovery::folder_is_made_whole_or_not_at_all() {
    RecoveredConfiguration c;
    c.rpdo << RpdoRow{"385", "8", "0", ""};
    // Spaces, quotes and a letter outside ASCII show that the path gets through unchanged.
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique.
    QTemporaryDir tmp(QDir::temp().filePath("recover 'here' \u00e9-XXXXXX"));
#ifdef Q_OS_WIN
    const QString dir = tmp.filePath("Line #7"); // Windows allows no double quote in a file name
#else
    const QString dir = tmp.filePath("Line \"7\"");
#endif
    QString error;
    QVERIFY2(writeRecoveredConfiguration(dir, c, &error), qPrintable(error));
    QStringList made = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // A case-sensitive sort puts capitals first, which is the order of the expected list;
    // entryList by itself ignores case.
    made.sort();
    QCOMPARE(made, (QStringList{"ParGen.xml", "Transmit_Pdo.xml", "bin", "rpdodef.xml"}));
    // The folder is now filled by the first call, so the same call must be refused.
    QVERIFY(!writeRecoveredConfiguration(dir, c, &error));
    QVERIFY2(error.contains("not an empty folder"), qPrintable(error));
    // The parent holds the one finished folder and nothing else, hidden entries included, so
    // neither call left temporary files beside it.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);

    // Kept at the end, because a skip leaves the function and the checks above have then already
    // run.
    FullDisk disk("16k");
    FULL_DISK_OR_SKIP(disk);
    QVERIFY(disk.fill());
    QVERIFY(!writeRecoveredConfiguration(disk.filePath("Line 8"), c, &error));
    QVERIFY(!error.isEmpty());
    // The pattern also matches a hidden or temporary name built around the folder's own, so a
    // half-written folder cannot remain unnoticed.
    QCOMPARE(QDir(disk.path()).entryList({"*Line 8*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestImageRecovery)
#include "tst_image_recovery.moc"
