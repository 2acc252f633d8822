// The updaters' copies of a device's memory against the simulator: --read-config alone, and the
// backup an update takes before it writes anything.
#include "boot_protocol/boot_protocol.h"
#include "devsim/testing/devsim_process.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString program(const QString &name) {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(name);
}

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString &name, const QStringList &args) {
    Run r;
    QProcess p;
    p.start(program(name), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

bool putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sampleBank() {
    return fileBytes(QStringLiteral(SAMPLE_BANK));
}

// devsim loads a program file from address 0: erased bytes up to the configuration range, then it.
QByteArray preloadAtProjectRange(const QByteArray &image) {
    return QByteArray(int(boot::projectRange.start), char(0xFF)) + image;
}

QByteArray erasedRest(const QByteArray &image, const boot::MemRange &range) {
    return image + QByteArray(int(range.bytes()) - image.size(), char(0xFF));
}

// The device's part of an updater's command line.
QStringList deviceArgs(const DevsimProcess &sim, bool overTcp) {
    if (overTcp)
        return {QStringLiteral("127.0.0.1"), QString::number(sim.tcpPort())};
    return {sim.ptyPath()};
}

QString updaterOf(bool overTcp) {
    return overTcp ? QStringLiteral("TCP_48260_Update") : QStringLiteral("Ser_48260_Update");
}

} // namespace

class TestMemoryCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void read_config_copies_the_configuration_memory_or_nothing_data();
    void read_config_copies_the_configuration_memory_or_nothing();
    void read_config_of_a_device_that_is_not_there_exits_1();
    void read_config_then_recover_builds_the_same_bank();

private:
    QByteArray m_bank;
};

void TestMemoryCopies::initTestCase() {
    m_bank = sampleBank();
    QVERIFY(!m_bank.isEmpty());
}

void TestMemoryCopies::read_config_copies_the_configuration_memory_or_nothing_data() {
    QTest::addColumn<bool>("overTcp");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("code");
    QTest::newRow("serial") << false << QStringList{} << 0;
    QTest::newRow("tcp") << true << QStringList{} << 0;
    QTest::newRow("tcp, a bad checksum retried") << true << QStringList{"--bad-checksum", "3"} << 0;
    QTest::newRow("serial, silent from the second frame") << false << QStringList{"--silent-from", "2"} << 3;
    QTest::newRow("tcp, closed at the third frame") << true << QStringList{"--close-at", "3"} << 3;
    QTest::newRow("serial, closed at the third frame") << false << QStringList{"--close-at", "3"} << 3;
}

// The file is the whole range or the old file untouched; the device is only read.
void TestMemoryCopies::read_config_copies_the_configuration_memory_or_nothing() {
    QFETCH(bool, overTcp);
    QFETCH(QStringList, faults);
    QFETCH(int, code);
    QTemporaryDir dir;
    QVERIFY(putFile(dir.filePath("preload.bin"), preloadAtProjectRange(m_bank)));
    const QString copy = dir.filePath("read config.bin");
    QVERIFY(putFile(copy, "an older copy"));

    DevsimProcess sim;
    QStringList simArgs{"--load-program", dir.filePath("preload.bin")};
    if (overTcp)
        simArgs << "--tcp"
                << "0";
    QVERIFY2(sim.start(simArgs + faults), qPrintable(sim.errorText()));
    const Run r = run(updaterOf(overTcp), QStringList{"--log", dir.filePath("u.log"), "--read-config", copy} +
                                              deviceArgs(sim, overTcp));
    QCOMPARE(r.code, code);
    QVERIFY2(r.out.startsWith("INIT : OK\n"), qPrintable(r.out));
    if (code == 0) {
        QCOMPARE(fileBytes(copy), erasedRest(m_bank, boot::projectRange));
        QVERIFY2(r.out.contains("PROJECT : OK"), qPrintable(r.out));
    } else {
        QCOMPARE(fileBytes(copy), QByteArray("an older copy"));
        QVERIFY2(r.err.contains("did not give back all of the configuration memory"), qPrintable(r.err));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no temporary file left beside it
    QVERIFY(fileBytes(dir.filePath("u.log")).contains(QByteArray("Exit code ") + QByteArray::number(code)));
    if (sim.isRunning()) {
        const QString program = dir.filePath("program_after.bin");
        QVERIFY(sim.dump("program", program, 0, boot::projectRange.end));
        QCOMPARE(fileBytes(program),
                 erasedRest(preloadAtProjectRange(m_bank), {0, 0, boot::projectRange.end}));
    }
}

void TestMemoryCopies::read_config_of_a_device_that_is_not_there_exits_1() {
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.bin");
    quint16 gone = 0;
    {
        DevsimProcess sim;
        QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
        gone = sim.tcpPort();
        QCOMPARE(sim.stop(), 0);
    }
    const Run r = run("TCP_48260_Update", {"--read-config", copy, "127.0.0.1", QString::number(gone)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.startsWith("INIT : Device Not Found\n"), qPrintable(r.out));
    QVERIFY(!QFileInfo::exists(copy));
}

// From the device back to the configuration it was built from.
void TestMemoryCopies::read_config_then_recover_builds_the_same_bank() {
    QTemporaryDir dir;
    QVERIFY(putFile(dir.filePath("preload.bin"), preloadAtProjectRange(m_bank)));
    DevsimProcess sim;
    QVERIFY2(sim.start({"--load-program", dir.filePath("preload.bin")}), qPrintable(sim.errorText()));
    const QString copy = dir.filePath("config.bin");
    QCOMPARE(run("Ser_48260_Update", {"--read-config", copy, sim.ptyPath()}).code, 0);
    QCOMPARE(sim.stop(), 0);

    const QString found = dir.filePath("found");
    const Run recovered = run("SW48260", {"--recover", found, copy});
    QVERIFY2(recovered.code == 0, qPrintable(recovered.err));
    const Run built = run("SW48260", {"--build-images", found});
    QVERIFY2(built.code == 0, qPrintable(built.err));
    QCOMPARE(fileBytes(QDir(found).filePath("bin/bank.bin")), m_bank);
}

QTEST_GUILESS_MAIN(TestMemoryCopies)
#include "tst_memory_copies.moc"
