#include "devsim/testing/devsim_process.h"
#include "tests/road/testing/program_runs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// What a run writes never replaces what it reads: the serial updater, the Ethernet updater and
// its fleet each refuse an output that is, or will be, one of their inputs, or two outputs on one
// file, with exit 4 before they touch a port, a connection or a file.
namespace {

using road::Outcome;
using road::program;
using road::putFile;
using road::run;

// Every file and folder under root with its bytes (a folder's are empty).
QMap<QString, QByteArray> snapshot(const QString &root) {
    QMap<QString, QByteArray> all;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        all.insert(path, it.fileInfo().isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return all;
}

} // namespace

class TestRunFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outputs_never_replace_inputs_data();
    void outputs_never_replace_inputs();
    void backup_put_back_from_another_folder_is_taken();
};

void TestRunFiles::outputs_never_replace_inputs_data() {
    // The images are put back from %B, a device's backup folder: %B/firmware.bin, %B/bin/bank.bin
    // for the serial updater; the Ethernet updater's image is %D/bank2.bin. %D is the test's
    // folder, %P the folder of the fleet's backups (%B is its device's folder in it).
    QTest::addColumn<QStringList>("single"); // options of the serial and the Ethernet run; none: not run
    QTest::addColumn<QStringList>("fleet");  // options of the fleet
    QTest::addColumn<QString>("named");      // the input or the file that the refusal names
    QTest::addColumn<QString>("says");
    const QString reads = "which the run reads";
    QTest::newRow("plain path") << QStringList{"--log", "%B/firmware.bin"}
                                << QStringList{"--report", "%B/firmware.bin"} << "firmware image %B/firmware.bin"
                                << reads;
    QTest::newRow("symbolic link") << QStringList{"--log", "%D/soft.log"} << QStringList{"--report", "%D/soft.log"}
                                   << "firmware image %B/firmware.bin" << reads;
    QTest::newRow("hard link") << QStringList{"--log", "%D/hard.log"} << QStringList{"--report", "%D/hard.log"}
                               << "firmware image %B/firmware.bin" << reads;
    QTest::newRow("backup into the folder put back from")
        << QStringList{"--backup", "%B"} << QStringList{"--backup", "%P"} << "firmware image %B/firmware.bin"
        << reads;
    QTest::newRow("not yet existing path that will name an input")
        << QStringList{"--backup", "%B/new/.."} << QStringList{"--backup", "%P/new/.."}
        << "firmware image %B/firmware.bin" << reads;
    QTest::newRow("a symbolic link to a folder") << QStringList{"--backup", "%D/to-backup"}
                                                 << QStringList{"--backup", "%D/to-backups"}
                                                 << "firmware image %B/firmware.bin" << reads;
    QTest::newRow("the fleet's list") << QStringList{}
                                      << QStringList{"--report", "%D/plant.txt"} << "--fleet list %D/plant.txt"
                                      << reads;
    QTest::newRow("two outputs on one file")
        << QStringList{"--log", "%D/out/%N/config.bin", "--backup", "%D/out/%N"}
        << QStringList{"--report", "%D/out/%N/config.bin", "--backup", "%D/out"} << "%D/out/%N/config.bin"
        << "are one file";
}

void TestRunFiles::outputs_never_replace_inputs() {
    QFETCH(QStringList, single);
    QFETCH(QStringList, fleet);
    QFETCH(QString, named);
    QFETCH(QString, says);
    DevsimProcess sim; // on a pseudo-terminal and a loopback port: it counts whoever comes
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    const QString device = "127.0.0.1_" + QString::number(sim.tcpPort());
    const QString backups = dir.filePath("backups");
    const QString folder = backups + "/" + device;
    QVERIFY(QDir().mkpath(folder + "/bin"));
    QVERIFY(putFile(folder + "/firmware.bin", QByteArray(300, 0x5A)));
    QVERIFY(putFile(folder + "/bin/bank.bin", QByteArray(256, 0x3C)));
    QVERIFY(putFile(dir.filePath("bank2.bin"), QByteArray(256, 0x3C)));
    QVERIFY(putFile(dir.filePath("plant.txt"), ("127.0.0.1:" + QString::number(sim.tcpPort()) + "\n").toUtf8()));
    QVERIFY(QFile::link(folder + "/firmware.bin", dir.filePath("soft.log")));
    QVERIFY(::link(QFile::encodeName(folder + "/firmware.bin").constData(),
                   QFile::encodeName(dir.filePath("hard.log")).constData()) == 0);
    QVERIFY(QFile::link(folder, dir.filePath("to-backup")));
    QVERIFY(QFile::link(backups, dir.filePath("to-backups")));
    auto filled = [&](QString s) {
        return s.replace("%B", folder).replace("%P", backups).replace("%D", dir.path()).replace("%N", device);
    };
    auto filledAll = [&](QStringList l) {
        for (QString &s : l)
            s = filled(s);
        return l;
    };
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    const QStringList ops{"FW", "FR", "PW", "PR", folder + "/firmware.bin"};
    QList<std::pair<QString, QStringList>> entries;
    if (!single.isEmpty()) {
        entries.append({"Ser_48260_Update", QStringList{"--unattended"} + filledAll(single) +
                                                QStringList{sim.ptyPath()} + ops + QStringList{folder + "/bin/"}});
        entries.append({"TCP_48260_Update", QStringList{"--unattended"} + filledAll(single) +
                                                QStringList{"127.0.0.1", QString::number(sim.tcpPort())} + ops +
                                                QStringList{dir.filePath("bank2.bin")}});
    }
    entries.append({"TCP_48260_Update", QStringList{"--fleet", dir.filePath("plant.txt")} + filledAll(fleet) + ops +
                                            QStringList{dir.filePath("bank2.bin")}});
    for (const auto &[name, args] : entries) {
        const Outcome o = run(program(qPrintable(name)), args);
        const QString said = QString("%1 %2 said: %3").arg(name, args.join(' '), o.err);
        QVERIFY2(o.code == 4, qPrintable(QString("exit %1; ").arg(o.code) + said));
        QVERIFY2(o.out.isEmpty(), qPrintable(o.out));
        const QStringList lines = o.err.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1 && lines[0].startsWith("Error!!! The --") && lines[0].contains(filled(named)) &&
                     lines[0].contains(says),
                 qPrintable(said));
    }
    QCOMPARE(snapshot(dir.path()), before);
    QCOMPARE(sim.command("opens"), QString("opens 0"));
    QCOMPARE(sim.command("stats"), QString("stats frames 0 refused 0"));
    QCOMPARE(sim.stop(), 0);
}

// The backup of this update goes to a folder of its own while an older backup is put back: the
// two share no file, and the run goes on to the device.
void TestRunFiles::backup_put_back_from_another_folder_is_taken() {
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("old")));
    QVERIFY(putFile(dir.filePath("old/firmware.bin"), QByteArray(300, 0x5A)));
    QVERIFY(putFile(dir.filePath("old/config.bin"), QByteArray(256, 0x3C)));
    const Outcome o = run(program("TCP_48260_Update"),
                          {"--unattended", "--backup", dir.filePath("new"), "127.0.0.1", QString::number(sim.tcpPort()),
                           "FW", "FR", "PW", "PR", dir.filePath("old/firmware.bin"), dir.filePath("old/config.bin")});
    QVERIFY2(o.code == 0, qPrintable(o.err));
    QVERIFY(QFileInfo(dir.filePath("new/config.bin")).isFile());
    QVERIFY(QFileInfo(dir.filePath("new/firmware.bin")).isFile());
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestRunFiles)
#include "tst_run_files.moc"
