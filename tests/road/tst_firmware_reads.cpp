// The firmware memory read without a write against the simulator: --read-firmware's copy, and
// --audit --firmware's verdict, which must find a device just updated with FW up to date.
#include "boot_protocol/boot_protocol.h"
#include "devsim/testing/devsim_process.h"
#include "tests/road/testing/program_runs.h"
#include "updater/link/testing/image_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace ser48260::testing;

// Builds a known program memory, starts the simulator with it, runs an updater over the serial or
// the TCP link and checks what the updater says against what the device holds. The configuration
// image is put in the test's folder first, since the preload takes its bytes from there and the
// audit reads the same file. The simulator's frame counts show which memories were read and, where
// a run must only read, that it sent no write or erase. After a real update, a dump of the memory
// shows what the write left alone.
constexpr quint32 programEnd = boot::projectRange.end;

// Program memory from address 0: erased up to the firmware range, the range's bytes, then the
// link's configuration image.
QByteArray programMemory(const QByteArray &firmwareRange, const QByteArray &bank) {
    // The bank has no address of its own: it lands right behind firmwareRange, so that argument
    // must be exactly boot::firmwareRange.bytes() long or the configuration shifts.
    return QByteArray(int(boot::firmwareRange.start), char(0xFF)) + firmwareRange + bank;
}

// An old firmware and, past it, bytes that are not erased: a longer firmware left them.
QByteArray heldRange(const QByteArray &firmware) {
    // The filler makes up the rest of the range: a 3000-byte firmware is followed by bytes() -
    // 3000 bytes of seed 77. The firmware must not be longer than the range, as the count would
    // turn negative.
    return firmware + pattern(int(boot::firmwareRange.bytes()) - int(firmware.size()), 77);
}

QString updaterOf(bool overTcp) {
    return road::program(overTcp ? "TCP_48260_Update" : "Ser_48260_Update");
}

QStringList deviceArgs(const DevsimProcess &sim, bool overTcp) {
    if (overTcp)
        return {QStringLiteral("127.0.0.1"), QString::number(sim.tcpPort())};
    // A serial device is one argument, the pseudo-terminal's path; a TCP device is two, address
    // and port. Call it only after startSim, which settles both.
    return {sim.ptyPath()};
}

// The link's configuration image, in the folder the audit names as the serial updater takes it.
QString putBank(const QTemporaryDir &dir, bool overTcp) {
    const QString name = overTcp ? QStringLiteral("bank2.bin") : QStringLiteral("bank.bin");
    putFile(dir.filePath(name), fileBytes(QStringLiteral(SW_TEST_DATA "/") +
                                          (overTcp ? "bank2_sample.bin" : "bank_sample.bin")));
    // The Ethernet updater is given the image file itself, the serial one its folder with a
    // closing slash.
    return overTcp ? dir.filePath(name) : dir.path() + QLatin1Char('/');
}

QByteArray bankOf(const QTemporaryDir &dir, bool overTcp) {
    return fileBytes(dir.filePath(overTcp ? "bank2.bin" : "bank.bin"));
}

bool startSim(DevsimProcess &sim, const QString &preload, bool overTcp) {
    QStringList args{"--load-program", preload};
    if (overTcp)
        args << "--tcp"
             << "0";
    // The TCP port is asked for as 0, so tests read the real one from sim.tcpPort() after the
    // start.
    return sim.start(args);
}

// How many frames of each kind the device answered.
QList<int> frames(DevsimProcess &sim) {
    const QString answer = sim.command(QStringLiteral("frames"));
    static const QRegularExpression counts(QStringLiteral("^frames read (\\d+) write (\\d+) erase (\\d+)$"));
    const QRegularExpressionMatch m = counts.match(answer);
    // An answer of another form gives an empty list, which never equals the three counts a test
    // expects, so the comparison fails.
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

QJsonObject entryOfKind(const QJsonObject &doc, const QString &kind) {
    for (const QJsonValue &e : doc.value(QStringLiteral("entries")).toArray())
        if (e.toObject().value(QStringLiteral("kind")).toString() == kind)
            return e.toObject();
    // With no such entry the caller gets an empty object, and its value() calls fall back to their
    // defaults.
    return {};
}

} // namespace

// Each row makes its own folder and simulator, so memory starts as preloaded and frames from an
// earlier row are not counted.
class TestFirmwareReads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_firmware_copies_the_range_and_writes_nothing_data();
    void read_firmware_copies_the_range_and_writes_nothing();
    void audit_judges_the_firmware_over_the_image_data();
    void audit_judges_the_firmware_over_the_image();
    void a_device_updated_with_fw_holds_its_firmware_data();
    void a_device_updated_with_fw_holds_its_firmware();
};

void TestFirmwareReads::read_firmware_copies_the_range_and_writes_nothing_data() {
    QTest::addColumn<bool>("overTcp");
    QTest::addColumn<bool>("withConfig");
    QTest::newRow("serial") << false << false;
    QTest::newRow("tcp") << true << false;
    QTest::newRow("tcp, both memories in one run") << true << true;
}

void TestFirmwareReads::read_firmware_copies_the_range_and_writes_nothing() {
    QFETCH(bool, overTcp);
    QFETCH(bool, withConfig);
    QTemporaryDir dir;
    putBank(dir, overTcp);
    // putBank must have run before this, because bankOf reads the file it wrote.
    putFile(dir.filePath("preload.bin"), programMemory(heldRange(pattern(3000, 1)), bankOf(dir, overTcp)));
    DevsimProcess sim;
    QVERIFY2(startSim(sim, dir.filePath("preload.bin"), overTcp), qPrintable(sim.errorText()));

    const QString copy = dir.filePath("firmware copy.bin"), config = dir.filePath("config.bin");
    QStringList args{"--read-firmware", copy};
    if (withConfig)
        args << "--read-config" << config;
    const road::Outcome r = road::run(updaterOf(overTcp), args + deviceArgs(sim, overTcp));
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains("FIRMWARE : OK"), qPrintable(r.out));

    const QString dumped = dir.filePath("dumped.bin");
    QVERIFY(sim.dump("program", dumped, boot::firmwareRange.start, boot::firmwareRange.end));
    // The dump comes from the simulator, not through the updater, so the copy is checked against a
    // second source over the whole range, the bytes past the firmware included.
    QCOMPARE(fileBytes(copy), fileBytes(dumped));
    QCOMPARE(QFileInfo::exists(config), withConfig);
    // One read frame is expected for each block, so a repeated or an extra read fails the test as
    // surely as a write or an erase.
    const int blocks = int(boot::firmwareRange.blocks() + (withConfig ? boot::projectRange.blocks() : 0));
    QCOMPARE(frames(sim), (QList<int>{blocks, 0, 0}));
}

void TestFirmwareReads::audit_judges_the_firmware_over_the_image_data() {
    QTest::addColumn<bool>("overTcp");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("differsAt"); // -1: the same
    const QByteArray held = pattern(3000, 1);
    QByteArray oneByte = held;
    // Inverting all the bits guarantees a different byte whatever the pattern holds at 1000.
    oneByte[1000] = char(~oneByte[1000]);
    QTest::newRow("serial, held, other bytes past it") << false << held << 0 << -1;
    QTest::newRow("tcp, held, other bytes past it") << true << held << 0 << -1;
    QTest::newRow("tcp, one byte other") << true << oneByte << 6 << 1000;
    // The image is 3010 bytes: the first 3000 match, then 0x11 meets the filler of heldRange, so
    // the first difference is at 3000.
    QTest::newRow("tcp, longer than the one held") << true << held + QByteArray(10, 0x11) << 6 << 3000;
}

void TestFirmwareReads::audit_judges_the_firmware_over_the_image() {
    QFETCH(bool, overTcp);
    QFETCH(QByteArray, image);
    QFETCH(int, code);
    QFETCH(int, differsAt);
    QTemporaryDir dir;
    const QString bank = putBank(dir, overTcp);
    putFile(dir.filePath("preload.bin"), programMemory(heldRange(pattern(3000, 1)), bankOf(dir, overTcp)));
    putFile(dir.filePath("fw.sim"), image);
    DevsimProcess sim;
    QVERIFY2(startSim(sim, dir.filePath("preload.bin"), overTcp), qPrintable(sim.errorText()));

    const road::Outcome r =
        road::run(updaterOf(overTcp), QStringList{"--json", "--firmware", dir.filePath("fw.sim"), "--audit"} +
                                          deviceArgs(sim, overTcp) + QStringList{bank});
    QVERIFY2(r.code == code, qPrintable(r.out + r.err));
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(doc.value("outcome").toString(), code == 0 ? QString("same") : QString("different"));
    const QJsonObject firmware = entryOfKind(doc, "firmware");
    QCOMPARE(firmware.value("same").toBool(), differsAt < 0);
    // The default of -1 stands for a missing first_difference, which is what the rows that expect
    // no difference carry in differsAt.
    QCOMPARE(firmware.value("first_difference").toInteger(-1), qint64(differsAt));
    QCOMPARE(entryOfKind(doc, "summary").value("differences").toInt(), 0); // the configuration is held
    // The whole firmware range is read even for a 3000-byte image; only the verdict is limited to
    // the image's length.
    QCOMPARE(frames(sim), (QList<int>{int(boot::firmwareRange.blocks() + boot::projectRange.blocks()), 0, 0}));
}

void TestFirmwareReads::a_device_updated_with_fw_holds_its_firmware_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("whole blocks") << 2048;
    // In blocks of 128 bytes, 2048 fills 16 exactly, while 1000 fills 7 and puts 104 bytes in the
    // eighth, leaving 24 to pad.
    QTest::newRow("a last block part filled") << 1000;
}

// A FW write pads its last block and leaves what lies past it: the audit must not count either.
void TestFirmwareReads::a_device_updated_with_fw_holds_its_firmware() {
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString bank = putBank(dir, true);
    putFile(dir.filePath("preload.bin"), programMemory(heldRange(pattern(3000, 1)), bankOf(dir, true)));
    putFile(dir.filePath("fw.sim"), pattern(size, 9));
    DevsimProcess sim;
    QVERIFY2(startSim(sim, dir.filePath("preload.bin"), true), qPrintable(sim.errorText()));
    const QStringList device = deviceArgs(sim, true);
    // Only the firmware is written; NO in both project places leaves the preloaded bank, so the
    // audit below can still find the configuration the same.
    const road::Outcome update = road::run(
        updaterOf(true), QStringList{"--unattended"} + device + QStringList{"FW", "FR", "NO", "NO", dir.filePath("fw.sim"), bank});
    QVERIFY2(update.code == 0, qPrintable(update.out + update.err));

    const road::Outcome audit =
        road::run(updaterOf(true), QStringList{"--firmware", dir.filePath("fw.sim"), "--audit"} + device + QStringList{bank});
    QVERIFY2(audit.code == 0, qPrintable(audit.out + audit.err));
    QVERIFY2(audit.out.contains("FIRMWARE AUDIT : same\n"), qPrintable(audit.out));
    const QString dumped = dir.filePath("after.bin");
    // The dump starts at address 0, so an offset in the file is a program address.
    QVERIFY(sim.dump("program", dumped, 0, programEnd));
    // Offset 4096 lies past both new images (2048 and 1000 bytes) and past the old 3000-byte
    // firmware, so these 100 bytes are filler that the update must not have erased.
    QCOMPARE(fileBytes(dumped).mid(int(boot::firmwareRange.start) + 4096, 100), heldRange(pattern(3000, 1)).mid(4096, 100));
}

QTEST_GUILESS_MAIN(TestFirmwareReads)
#include "tst_firmware_reads.moc"
