#include "devsim/testing/devsim_process.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

// The updater run as a child whose limit of open files is soft, hard.
struct LimitedRun {
    QTemporaryDir dir;
    QProcess process;
    bool run(const QList<quint16> &ports, int parallel, rlim_t soft, rlim_t hard) {
        const QString firmware = dir.filePath("sim48260K.sim");
        const QString parameters = dir.filePath("bank2.bin");
        const QString list = dir.filePath("list");
        QByteArray lines;
        for (quint16 port : ports)
            lines += "127.0.0.1:" + QByteArray::number(port) + '\n';
        for (const auto &[path, bytes] : {std::pair{firmware, QByteArray(1024, 'f')},
                                          std::pair{parameters, QByteArray(256, 'p')}, std::pair{list, lines}}) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
                return false;
        }
        process.setChildProcessModifier([soft, hard] {
            const rlimit files{soft, hard};
            ::setrlimit(RLIMIT_NOFILE, &files);
        });
        process.start(QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("TCP_48260_Update"),
                      {"--fleet", list, "--parallel", QString::number(parallel), "FW", "FR", "PW", "PR", firmware,
                       parameters});
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    }
};

} // namespace

// A fleet of many devices at once needs a socket, an image and a read-back for each, more than
// the 1024 files many systems allow a program at first.
class TestFleetOpenFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void raises_its_own_limit();
    void refuses_what_the_system_cannot_give();
};

void TestFleetOpenFiles::raises_its_own_limit() {
    const int devices = 48;
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--devices", QString::number(devices), "--no-stdin"}),
             qPrintable(sim.errorText()));
    LimitedRun r;
    QVERIFY(r.run(sim.tcpPorts(), devices, 48, 4096));
    const QString err = QString::fromLocal8Bit(r.process.readAllStandardError());
    QVERIFY2(r.process.exitCode() == 0, qPrintable(err));
    QCOMPARE(r.process.readAllStandardOutput().count("INIT : OK  FIRMWARE : OK  PROJECT : OK"), devices);
}

// Refused before any device is reached, naming what it needs and what the system allows.
void TestFleetOpenFiles::refuses_what_the_system_cannot_give() {
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--devices", "40"}), qPrintable(sim.errorText()));
    LimitedRun r;
    QVERIFY(r.run(sim.tcpPorts(), 40, 100, 100));
    QCOMPARE(r.process.exitCode(), 4);
    const QString err = QString::fromLocal8Bit(r.process.readAllStandardError());
    QVERIFY2(err.contains("--parallel 40 needs up to 224 open files; the system allows 100 (ulimit -n)"),
             qPrintable(err));
    QCOMPARE(sim.command("opens"), QString("opens 0"));
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestFleetOpenFiles)
#include "tst_fleet_open_files.moc"
