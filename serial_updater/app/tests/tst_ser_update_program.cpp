/*
 * Runs the built serial updater unattended against a simulated device on a pseudo-terminal and
 * judges it by its three status lines, its exit code and what ended up in the device's memory.
 * Each test prepares files in a temporary directory, runs the updater to its end through Run, then
 * compares; the full update also dumps the simulator's memory while it still runs. The other tests
 * need no simulator, as they expect the updater to fail.
 */
#include "devsim_process.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray pattern(int n, int seed) {
    QByteArray b(n, 0);
    // The i / 256 term makes neighbouring 256-byte pages differ: with seed 1, offset 0 holds 1 and
    // offset 256 holds 2. Data written one page off is therefore noticed.
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 11 + seed + i / 256) & 0xFF);
    return b;
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY marks the test as failed but returns only from this helper; the calling test
// goes on.
void putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QString updater() {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("Ser_48260_Update");
}

// Runs the updater to its end and ends it whatever happens.
struct Run {
    // Remains -1 after a time-out, a failed start or a crash, which no test expects.
    int code = -1;
    QString out;
    explicit Run(const QStringList &args) {
        QProcess p;
        p.start(updater(), args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(5000);
            return;
        }
        code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        out = QString::fromLocal8Bit(p.readAllStandardOutput());
    }
};

QString lines(const char *init, const char *firm, const char *proj) {
    return QString("INIT : %1\nFIRMWARE : %2\nPROJECT : %3\n").arg(init, firm, proj);
}

} // namespace

class TestSerUpdateProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void full_update_data();
    void full_update();
    void device_not_found();
    void nothing_asked_data();
    void nothing_asked();
};

void TestSerUpdateProgram::full_update_data() {
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("expect");
    QTest::addColumn<bool>("firmware");
    QTest::newRow("FW FR PW PR") << QStringList{"FW", "FR", "PW", "PR"} << lines("OK", "OK", "OK") << true;
    // Lower-case words must work too. With no firmware write, the read-back FR has nothing to
    // check and the line says Not Used.
    QTest::newRow("FR without FW dropped")
        << QStringList{"no", "fr", "pw", "pr"} << lines("OK", "Not Used", "OK") << false;
}

void TestSerUpdateProgram::full_update() {
    QFETCH(QStringList, ops);
    QFETCH(QString, expect);
    QFETCH(bool, firmware);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bin");
    const QByteArray fw = pattern(131072, 1);
    const QByteArray bank = pattern(2600, 2);
    putFile(dir.filePath("sim48260.sim"), fw);
    putFile(dir.filePath("bin/bank.bin"), bank);

    Devsim_Process sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    const Run run(QStringList{"--unattended", sim.ptyPath()} + ops +
                  QStringList{dir.filePath("sim48260.sim"), dir.filePath("bin") + "/"});
    QCOMPARE(run.out, expect);
    QCOMPARE(run.code, 0);

    // The end address is inclusive: 0x4000 to 0x23FFF is 0x20000, or 131072, bytes, the size of
    // fw.
    QVERIFY(sim.dump("program", dir.filePath("fw.dump"), 0x4000, 0x23FFF));
    // When firmware was not written, the range must still read as 0xFF throughout.
    QCOMPARE(fileBytes(dir.filePath("fw.dump")), firmware ? fw : QByteArray(131072, char(0xFF)));
    // 2600 bytes need 21 blocks of 128, which is 2688, so 88 bytes of padding follow; the
    // inclusive end is thus 2600 + 87.
    QVERIFY(sim.dump("program", dir.filePath("bank.dump"), 0x24000, 0x24000 + 2600 + 87));
    QCOMPARE(fileBytes(dir.filePath("bank.dump")), bank + QByteArray(88, '\0')); // last block padded
    QCOMPARE(sim.stop(), 0);
    // Read-backs were compared and deleted.
    QVERIFY(QDir(dir.path()).entryList({"*.b79"}).isEmpty());
    QVERIFY(QDir(dir.filePath("bin")).entryList({"*.b79"}).isEmpty());
}

void TestSerUpdateProgram::device_not_found() {
    QTemporaryDir dir;
    putFile(dir.filePath("fw.sim"), pattern(300, 3));
    // A name inside the fresh temporary directory cannot exist there, so opening the port is sure
    // to fail.
    const Run run({"--unattended", dir.filePath("no-port"), "FW", "FR", "PW", "PR", dir.filePath("fw.sim"),
                   dir.path() + "/"});
    QCOMPARE(run.out, lines("Device Not Found", "Waiting...", "Waiting..."));
    QCOMPARE(run.code, 1);
}

void TestSerUpdateProgram::nothing_asked_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unattended alone") << QStringList{"--unattended"};
    // FR and PR are asked, but without FW or PW there is no write for them to check.
    QTest::newRow("no write asked") << QStringList{"--unattended", "COM3", "NO", "FR", "NO", "PR", "a", "b/"};
}

void TestSerUpdateProgram::nothing_asked() {
    QFETCH(QStringList, args);
    const Run run(args);
    QCOMPARE(run.code, 4);
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestSerUpdateProgram)
#include "tst_ser_update_program.moc"
