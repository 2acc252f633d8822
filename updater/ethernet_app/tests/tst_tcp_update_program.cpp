/*
 * Runs the Ethernet updater as a separate process and judges it from outside: by exit code,
 * standard output and error, log file and memory use. The other end is a simulator process, a
 * server that floods, or a loopback port nobody listens on. The tests of refused lines also ask
 * the simulator what reached it, so a right exit code is not enough if the device was contacted.
 * Each test works in its own temporary folder, and the device must be up before the updater
 * starts, because its port goes on the command line.
 */
#include "devsim/testing/devsim_process.h"
#include "updater/link/testing/flooding_server.h"
#include "updater/sequence/testing/image_fault.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

QString updater() {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("TCP_48260_Update");
}

// A failed check returns from this helper only: the calling test is marked as failed but still
// runs on.
void putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name without that ending; the
// flooding test has no rows and runs once.
class TestTcpUpdateProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void short_or_long_line_data();
    void short_or_long_line();
    void unfit_images_data();
    void unfit_images();
    void log_of_a_run_data();
    void log_of_a_run();
    void flooding_device_fails_as_a_silent_one();
};

// The tail is FW FR PW PR and two images, so keeping 5 drops the second image, 4 drops both and 0
// leaves the address and port alone. Keeping all 6 and adding one makes nine positional arguments
// instead of eight.
void TestTcpUpdateProgram::short_or_long_line_data() {
    QTest::addColumn<int>("keep"); // arguments kept after the port, of six
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("parameter image left off") << 5 << QStringList{};
    QTest::newRow("both images left off") << 4 << QStringList{};
    QTest::newRow("only the address and port") << 0 << QStringList{};
    QTest::newRow("one argument too many") << 6 << QStringList{"bank2.bin"};
}

// Every argument or none of the update: a left-off image is never taken from the working folder.
void TestTcpUpdateProgram::short_or_long_line() {
    QFETCH(int, keep);
    QFETCH(QStringList, extra);
    QTemporaryDir dir;
    putFile(dir.filePath("sim48260K.sim"), QByteArray(300, 0x5A));
    // Both files lie in the updater's working folder, so an updater that fell back on a file there
    // would find one and go on, and the test would notice.
    for (const char *name : {"bank.bin", "bank2.bin"})
        putFile(dir.filePath(name), QByteArray(256, 0x3C));

    DevsimProcess sim;
    // TCP port 0 leaves the choice of a free port to the system; tcpPort() then gives the one to
    // put on the updater's line.
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    const QStringList tail{"FW", "FR", "PW", "PR", dir.filePath("sim48260K.sim"), dir.filePath("bank2.bin")};
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(updater(), QStringList{"--unattended", "127.0.0.1", QString::number(sim.tcpPort())} +
                           tail.mid(0, keep) + extra);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 4);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QVERIFY(p.readAllStandardError().contains("Usage"));
    // The usage error must come before any traffic: not one frame may have reached the simulator,
    // good or refused.
    QCOMPARE(sim.command("stats"), QString("stats frames 0 refused 0"));
    QCOMPARE(sim.stop(), 0);
}

void TestTcpUpdateProgram::unfit_images_data() {
    using namespace image_fault;
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<qint64>("fwSize"); // or an image_fault kind
    QTest::addColumn<qint64>("imageSize");
    QTest::addColumn<QString>("reason"); // %D: the test's folder
    QTest::newRow("firmware a FIFO")
        << QStringList{"FW", "FR", "PW", "PR"} << Fifo << 256LL << "sim48260K.sim is not a regular file";
    // The firmware is a FIFO here too, but FW is NO, so the only complaint expected is about the
    // missing parameter image: a file that is not going to be written must not stop the run.
    QTest::newRow("parameter image not found") << QStringList{"NO", "NO", "PW", "PR"} << Fifo << None
                                               << "Error!!! Configuration image %D/bank2.bin not found";
    QTest::newRow("empty parameter image")
        << QStringList{"NO", "NO", "PW", "NO"} << 300LL << 0LL << "bank2.bin is empty";
    // 16385 is one byte more than the 16384 allowed, so this row tests the limit itself.
    QTest::newRow("parameter image past its range")
        << QStringList{"FW", "NO", "PW", "NO"} << 300LL << 16385LL << "larger than the 16384 bytes";
}

// The Ethernet updater looks at its images the same way: an unfit one is refused before the
// device is connected to.
void TestTcpUpdateProgram::unfit_images() {
    QFETCH(QStringList, ops);
    QFETCH(qint64, fwSize);
    QFETCH(qint64, imageSize);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const ImageFault firmware(dir.filePath("sim48260K.sim"), fwSize);
    const ImageFault image(dir.filePath("bank2.bin"), imageSize);
    QVERIFY(firmware.made() && image.made());

    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    QProcess p;
    p.start(updater(), QStringList{"--unattended", "127.0.0.1", QString::number(sim.tcpPort())} + ops +
                           QStringList{firmware.path(), image.path()});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 4);
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()), QString());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // The temporary folder is known only now, so %D is filled in here, in this row's own copy of
    // the reason.
    QVERIFY2(err.contains(reason.replace("%D", dir.path())), qPrintable(err));
    // Stricter than counting frames: a connection opened and closed without a word would fail here
    // too.
    QCOMPARE(sim.command("opens"), QString("opens 0"));
    QCOMPARE(sim.stop(), 0);
    // Opening a FIFO for reading normally waits for a writer, so the updater has to find out what
    // a file is without opening it.
    QVERIFY(!firmware.opened() && !image.opened());
}

void TestTcpUpdateProgram::log_of_a_run_data() {
    QTest::addColumn<bool>("deviceThere");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("expected"); // in this order; PORT: the device's TCP port
    // The 300 bytes of firmware take three 128-byte blocks, at 0x04000, 0x04080 and 0x04100.
    // Written and read back they make 6 blocks and 6 * 128 = 768 bytes. The fifth frame is the
    // read of the second block, so the spoilt checksum shows up at 0x04080 and costs the one
    // retry.
    QTest::newRow("a faulty device, every frame")
        << true << 0
        << QStringList{"Program: TCP_48260_Update \\d+\\.\\d+$",
                       "IP address 127\\.0\\.0\\.1 \\(TCP port PORT\\) opened",
                       "Frame 0x04000 > 00004000020080[0-9A-F]{258}\\\\r$",
                       "Reply 0x04000 < 02 O\\.K\\.",
                       "Frame 0x04080 > 00004080030080\\\\r$",
                       "read of block 0x04080 failed: bad checksum, received 2\\d\\d bytes; failure 1 in "
                       "a row, retrying",
                       "Summary: 6 blocks, 1 retries, 768 bytes",
                       "Exit code 0$"};
    QTest::newRow("nobody at the address")
        << false << 1
        << QStringList{"Program: TCP_48260_Update",
                       "Problem: The IP address 127\\.0\\.0\\.1 \\(TCP port \\d+\\) could not be opened: .+",
                       "Summary: 0 blocks, 0 retries, 0 bytes", "Exit code 1$"};
}

// The options in yet another order; the account names the address and what failed on the wire.
void TestTcpUpdateProgram::log_of_a_run() {
    QFETCH(bool, deviceThere);
    QFETCH(int, code);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    putFile(dir.filePath("sim48260K.sim"), QByteArray(300, 0x5A));
    putFile(dir.filePath("bank2.bin"), QByteArray(256, 0x3C));
    DevsimProcess sim;
    quint16 port = 0;
    if (deviceThere) {
        // Frames 1 to 3 write the image, 4 to 6 read it back.
        QVERIFY2(sim.start({"--tcp", "0", "--bad-checksum", "5"}), qPrintable(sim.errorText()));
        port = sim.tcpPort();
    } else {
        // The server is destroyed at the end of this block, which closes the port before the
        // updater tries it.
        QTcpServer gone; // a loopback port that was free a moment ago
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        port = gone.serverPort();
    }
    const QString log = dir.filePath("tcp update.log");
    QProcess p;
    // bank2.bin is named but PW and PR are NO, so every block in the summary belongs to the
    // firmware.
    p.start(updater(), {"--log-frames", "--unattended", "--log", log, "127.0.0.1", QString::number(port),
                        "FW", "FR", "NO", "NO", dir.filePath("sim48260K.sim"), dir.filePath("bank2.bin")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), code);
    QVERIFY(!p.readAllStandardError().contains("Warning"));
    if (deviceThere)
        QCOMPARE(sim.stop(), 0);

    QFile in(log);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    int at = 0;
    for (const QString &want : expected) {
        // The replacement minds case: in "TCP port PORT" only the last word becomes the number.
        const QRegularExpression re(QString(want).replace("PORT", QString::number(port)));
        // The search resumes at the line that matched last, not after it. Other lines may stand
        // between the expected ones and the order still counts, but two neighbouring patterns may
        // be met by the same line.
        while (at < lines.size() && !re.match(lines[at]).hasMatch())
            ++at;
        QVERIFY2(at < lines.size(), qPrintable("missing or out of order: " + want + "\n" + lines.join('\n')));
    }
    // The time stamp pattern is 23 characters long, and every line has to begin with one, frames
    // and summary included.
    for (const QString &line : lines)
        QVERIFY2(QDateTime::fromString(line.left(23), "yyyy-MM-ddTHH:mm:ss.zzz").isValid(), qPrintable(line));
}

// A device that sends without end: the updater gives up on it as on one that never answers
// (firmware "Error", exit code 2), soon, and holds little of what it was sent.
void TestTcpUpdateProgram::flooding_device_fails_as_a_silent_one() {
    QTemporaryDir dir;
    putFile(dir.filePath("sim48260K.sim"), QByteArray(4096, 0x5A));
    putFile(dir.filePath("bank2.bin"), QByteArray(256, 0x3C));
    ser48260::testing::FloodingServer device;
    QVERIFY(device.port() != 0);
    QProcess p;
    p.start(updater(), {"--unattended", "127.0.0.1", QString::number(device.port()), "FW", "FR", "PW", "PR",
                        dir.filePath("sim48260K.sim"), dir.filePath("bank2.bin")});
    QVERIFY(p.waitForStarted());
    const QString status = QString("/proc/%1/status").arg(p.processId());
    qint64 peak = 0;
    QDeadlineTimer deadline(60000);
    // Memory is sampled about every 20 ms while the process lives, since its /proc entry does not
    // outlast it; qMax keeps the highest reading.
    while (!p.waitForFinished(20) && !deadline.hasExpired())
        peak = qMax(peak, ser48260::testing::peakResidentKiB(status));
    // If the deadline ended the loop, the updater is still running and the test fails here.
    QCOMPARE(p.state(), QProcess::NotRunning);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // PROJECT stays at "Waiting..." although PW was asked: after failed firmware the parameter
    // image is not begun.
    QCOMPARE(p.readAllStandardOutput(), QByteArray("INIT : OK\nFIRMWARE : Error\nPROJECT : Waiting...\n"));
    QVERIFY(p.readAllStandardError().contains("did not acknowledge every block of the firmware"));
    QCOMPARE(p.exitCode(), 2);
    // Over 1 MiB must really have been sent, or the memory limit below would prove nothing. That
    // limit is 64 MiB, and a peak of 0 fails as well, as it means nothing was measured.
    QVERIFY(device.bytesSent() > 1024 * 1024);
    // Generous: an updater that keeps what it is sent reaches hundreds of MB here.
    QVERIFY2(peak > 0 && peak < 64 * 1024, qPrintable(QString("peak resident memory %1 KiB").arg(peak)));
}

// The guiless main creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestTcpUpdateProgram)
#include "tst_tcp_update_program.moc"
