// A device that never answers (switched off, the wrong port, the wrong cable), with the product's
// own time-outs: INIT waits for the first answer, and the run names the missing device, not a
// phase, with FIRMWARE and PROJECT as they were, exit code 1. Over the simulator silent from its
// first frame (pseudo-terminal and TCP, alone and in a fleet) and a pseudo-terminal nobody reads.
#include "devsim/testing/devsim_process.h"
#include "updater/link/testing/image_files.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>
#include <pty.h>
#include <unistd.h>

namespace {

using namespace ser48260::testing;

QString program(const QString &name) {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(name);
}

// A pseudo-terminal whose other end is held open and never read.
struct UnreadPty {
    int master = -1;
    int slave = -1;
    QString path;
    UnreadPty() {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = QString::fromLocal8Bit(name);
    }
    ~UnreadPty() {
        for (int fd : {slave, master})
            if (fd >= 0)
                ::close(fd);
    }
};

struct Launch {
    QString name;
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
};

} // namespace

class TestSilentDevice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void silent_device_is_not_found();
};

void TestSilentDevice::silent_device_is_not_found() {
    QTemporaryDir dir;
    const QString firmware = dir.filePath("sim48260.sim");
    putFile(firmware, pattern(4096, 1));
    QVERIFY(QFile::copy(SAMPLE_BANK, dir.filePath("bank.bin")));
    QVERIFY(QFile::copy(SAMPLE_BANK2, dir.filePath("bank2.bin")));
    const QString report = dir.filePath("report.csv");

    DevsimProcess silent;
    QVERIFY2(silent.start({"--tcp", "0", "--silent-from", "1"}), qPrintable(silent.errorText()));
    DevsimProcess good;
    QVERIFY2(good.start({"--tcp", "0"}), qPrintable(good.errorText()));
    UnreadPty unread;
    QVERIFY(!unread.path.isEmpty());
    const QString silentTcp = QString("127.0.0.1:%1").arg(silent.tcpPort());
    const QString goodTcp = QString("127.0.0.1:%1").arg(good.tcpPort());
    putFile(dir.filePath("plant.txt"), (silentTcp + "\n" + goodTcp + "\n").toUtf8());

    const QStringList ops{"FW", "FR", "PW", "PR"};
    const QString serial = program("Ser_48260_Update"), ethernet = program("TCP_48260_Update");
    // All at once: each waits out the same silence.
    std::vector<Launch> runs;
    auto launch = [&runs](const QString &name, const QString &exe, const QStringList &args) {
        runs.push_back({name});
        runs.back().process->start(exe, args);
    };
    launch("simulator on its pseudo-terminal", serial,
           QStringList{"--unattended", silent.ptyPath()} + ops + QStringList{firmware, dir.path() + "/"});
    launch("pseudo-terminal nobody reads", serial,
           QStringList{"--unattended", unread.path} + ops + QStringList{firmware, dir.path() + "/"});
    launch("simulator over TCP", ethernet,
           QStringList{"--unattended", "127.0.0.1", QString::number(silent.tcpPort())} + ops +
               QStringList{firmware, dir.filePath("bank2.bin")});
    // The firmware only: one bank2.bin would give both devices one IP address.
    launch("fleet", ethernet,
           QStringList{"--report", report, "--fleet", dir.filePath("plant.txt"), "FW", "FR", "NO", "NO"} +
               QStringList{firmware, dir.filePath("bank2.bin")});

    const QString notFound = "INIT : Device Not Found\nFIRMWARE : Waiting...\nPROJECT : Waiting...\n";
    for (Launch &run : runs) {
        QProcess &p = *run.process;
        const bool ended = p.waitForFinished(60000);
        if (!ended)
            p.kill();
        QVERIFY2(ended, qPrintable(run.name));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        if (run.name == "fleet") {
            QCOMPARE(p.exitCode(), 6);
            QVERIFY2(out.contains(silentTcp + "  INIT : Device Not Found  FIRMWARE : Waiting...  PROJECT : Not Used"),
                     qPrintable(out));
            QVERIFY2(out.contains(goodTcp + "  INIT : OK  FIRMWARE : OK  PROJECT : Not Used"), qPrintable(out));
            QFile rows(report);
            QVERIFY(rows.open(QIODevice::ReadOnly));
            QVERIFY2(rows.readAll().contains((silentTcp + ",Device Not Found,Waiting...,Not Used,1,").toUtf8()),
                     qPrintable(report));
        } else {
            QCOMPARE(p.exitCode(), 1);
            QVERIFY2(out == notFound, qPrintable(run.name + ":\n" + out));
            QVERIFY2(err.contains("No answer from the device"), qPrintable(run.name + ":\n" + err));
        }
    }
    // Nothing half-read is left behind.
    QVERIFY(QDir(dir.path()).entryList({"*.b79"}).isEmpty());
    QCOMPARE(silent.stop(), 0);
    QCOMPARE(good.stop(), 0);
}

QTEST_GUILESS_MAIN(TestSilentDevice)
#include "tst_silent_device.moc"
