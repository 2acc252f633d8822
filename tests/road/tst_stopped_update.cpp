// An unattended update stopped by a signal, in each of its transfers, over both links: the run
// ends by itself with exit code 5, says what it cut off, and leaves no read-back behind.
#include "devsim/testing/devsim_process.h"
#include "updater/link/testing/image_files.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

using namespace ser48260::testing;

QString program(const QString &name) {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(name);
}

// A file that cannot be opened reads as empty text, so a missing log fails the later check for its
// contents.
QString fileText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Asks the running simulator. Counted from 0 the number is field 2: "stats frames 12" gives 12. An
// answer of another form gives -1, which lies below the threshold, so the waiting loop just asks
// again.
int framesSeen(DevsimProcess &sim) {
    const QString answer = sim.command(QStringLiteral("stats"));
    return answer.startsWith(QStringLiteral("stats frames ")) ? answer.section(' ', 2, 2).toInt() : -1;
}

// Names of the read-back files in a folder. The test uses it twice: to see that a read-back has
// begun, and at the end to see that none was left.
QStringList readbacks(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.b79")}, QDir::Files);
}

} // namespace

// One test body for all rows: start an update, wait until the wanted transfer runs, send the
// signal, then check exit code, message, log and folders.
class TestStoppedUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_stop_signal_ends_the_run_cleanly_data();
    void a_stop_signal_ends_the_run_cleanly();
};

void TestStoppedUpdate::a_stop_signal_ends_the_run_cleanly_data() {
    QTest::addColumn<bool>("overTcp");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<QStringList>("ops");
    // A read-back can be recognised by its file on disk, a write only by the frames that the
    // simulator has counted.
    QTest::addColumn<bool>("readBack"); // stop once a read-back file exists, else once frames flow
    QTest::addColumn<QString>("phase");

    // Each list asks for one half of the update only, so the first transfer is already the one to
    // be stopped in, or its own read-back follows it.
    const QStringList firmware{"FW", "FR", "NO", "NO"}, project{"NO", "NO", "PW", "PR"};
    const QString fwWrite = "during the firmware write", fwRead = "during the firmware read-back",
                  pWrite = "during the project write", pRead = "during the project read-back";
    QTest::newRow("serial SIGTERM firmware write") << false << SIGTERM << false << firmware << false << fwWrite;
    QTest::newRow("serial SIGINT firmware read-back") << false << SIGINT << false << firmware << true << fwRead;
    QTest::newRow("serial SIGHUP project write") << false << SIGHUP << false << project << false << pWrite;
    QTest::newRow("serial SIGTERM project read-back") << false << SIGTERM << false << project << true << pRead;
    QTest::newRow("tcp SIGINT firmware write") << true << SIGINT << false << firmware << false << fwWrite;
    QTest::newRow("tcp SIGHUP firmware read-back") << true << SIGHUP << false << firmware << true << fwRead;
    QTest::newRow("tcp SIGTERM project read-back") << true << SIGTERM << false << project << true << pRead;
    // The second signal may find the first one's clean end under way, or end the run at once.
    QTest::newRow("serial twice firmware read-back") << false << SIGTERM << true << firmware << true << fwRead;
    QTest::newRow("tcp twice project read-back") << true << SIGINT << true << project << true << pRead;
}

void TestStoppedUpdate::a_stop_signal_ends_the_run_cleanly() {
    QFETCH(bool, overTcp);
    QFETCH(int, signal);
    QFETCH(bool, twice);
    QFETCH(QStringList, ops);
    QFETCH(bool, readBack);
    QFETCH(QString, phase);

    QTemporaryDir dir;
    const QString fwFolder = dir.filePath("MASTER"), binFolder = dir.filePath("bin");
    QVERIFY(QDir().mkpath(fwFolder) && QDir().mkpath(binFolder));
    const QString firmware = fwFolder + "/sim48260.sim";
    const QString bank = binFolder + (overTcp ? "/bank2.bin" : "/bank.bin");
    // The images must be long enough for the transfer to be still running when the signal arrives;
    // with much smaller ones the update could finish first and exit without code 5.
    putFile(firmware, pattern(6 * 1024, 1));
    putFile(bank, pattern(4 * 1024, 2));
    const QString log = dir.filePath("update.log");

    DevsimProcess sim;
    QVERIFY2(sim.start(overTcp ? QStringList{"--wire", "--tcp", "0"} : QStringList{"--wire"}),
             qPrintable(sim.errorText()));
    QProcess p;
    if (overTcp)
        p.start(program("TCP_48260_Update"), QStringList{"--unattended", "--log", log, "127.0.0.1",
                                                          QString::number(sim.tcpPort())} +
                                                 ops + QStringList{firmware, bank});
    else
        p.start(program("Ser_48260_Update"),
                QStringList{"--unattended", "--log", log, sim.ptyPath()} + ops + QStringList{firmware, binFolder + "/"});
    QVERIFY(p.waitForStarted());

    // Read-backs lie beside the image they check: the firmware's in MASTER, the project's in bin.
    const QString readbackFolder = ops.first() == "FW" ? fwFolder : binFolder;
    QDeadlineTimer deadline(30000);
    auto reached = [&] {
        // Three frames, so that the signal arrives after the exchange has begun and not while the
        // updater is still starting.
        return readBack ? !readbacks(readbackFolder).isEmpty() : framesSeen(sim) >= 3;
    };
    // Also ends when the updater exits early, so a failed start does not cost the full 30 seconds.
    // The short sleep matters: a read-back file exists only for a while, and a slow poll could
    // miss it.
    while (!reached() && !deadline.hasExpired() && p.state() == QProcess::Running)
        QThread::msleep(5);
    QVERIFY2(reached(), "the phase to stop in was never reached");
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    // The second signal is SIGINT whatever the first one was, sent with no pause, so it may arrive
    // before the first has been dealt with.
    if (twice)
        QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
    QVERIFY(p.waitForFinished(20000));

    // A signal that the updater did not handle would kill it, and QProcess would report CrashExit;
    // NormalExit shows that the program ended by its own decision.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 5);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // For the first row this gives "stopped by signal SIGTERM during the firmware write; the
    // device may be partly written".
    const QString said =
        QString("stopped by signal %1 %2; the device may be partly written")
            .arg(signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP", phase);
    // Either ending is right here, as it depends on timing: the clean message on standard output,
    // or the short one on standard error. The log is left unchecked for the same reason.
    if (twice) {
        QVERIFY2(out.contains(said) || err.contains(said + "; ended at once"), qPrintable(out + err));
    } else {
        QVERIFY2(out.contains(said), qPrintable(out + err));
        const QString account = fileText(log);
        // The exit code must be the last thing in the log, after the account of the stop;
        // trimmed() takes off the final line break before the comparison.
        QVERIFY2(account.contains(said) && account.trimmed().endsWith("Exit code 5"),
                 qPrintable(account.right(400)));
    }
    // Both folders are checked whatever was transferred, so a read-back written to the wrong place
    // is found too.
    QCOMPARE(readbacks(fwFolder), QStringList());
    QCOMPARE(readbacks(binFolder), QStringList());
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestStoppedUpdate)
#include "tst_stopped_update.moc"
