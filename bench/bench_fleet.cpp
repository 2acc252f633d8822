// Times TCP_48260_Update --fleet against 1, 8, 32 and 64 simulated devices, each with the wire
// time of 115200 baud, with --parallel equal to the number of devices: the whole run against the
// run of one, the updater's processor time and its peak resident memory and threads.
// Usage: bench_fleet [--quick] [--wire-slice MS] [--devices 1,64,512]
//   --quick: 1 and 8 devices only; --wire-slice: devsim sends each reply in pieces of MS ms of
//   line instead of 1 ms; --devices: these fleet sizes (the first is the one the others are
//   measured against)
#include "bench/bench_images.h"
#include "devsim/testing/devsim_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>


using bench::cpuSeconds;
using bench::randomImage;
using bench::readFile;
using bench::startDevsim;
using bench::writeFile;

namespace {

// The sizes must fit the places where runFleet looks for the images: the firmware from 0x4000 ends
// at 0x7FFF, well clear of the parameters at 0x24000.
constexpr int firmwareSize = 16 * 1024;
constexpr int parameterSize = 2 * 1024;

// Processor seconds of a running process, from /proc.
double processCpu(qint64 pid) {
    // The line is cut after the bracket that closes the name, since spaces in a name would shift
    // the fields. What remains begins with field 3, so index 11 is field 14. A process that has
    // gone gives empty fields and so 0. At 100 clock ticks per second, 250 ticks make 2.5 s.
    const QList<QByteArray> fields =
        readFile(QStringLiteral("/proc/%1/stat").arg(pid)).split(')').value(1).trimmed().split(' ');
    // After the name: state is field 3, utime 14 and stime 15.
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) /
           double(sysconf(_SC_CLK_TCK));
}

// A process that can no longer be read counts as 0 threads, which leaves the maximum kept by
// runFleet as it was.
int threadsOf(pid_t pid) {
    for (const QByteArray &line : readFile(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return 0;
}

// The defaults describe a failed run, so an early return from runFleet gives a row that main
// counts as bad.
struct Run {
    int devices = 0;
    int exitCode = -1;
    int lines = 0;
    bool memoriesEqual = false;
    double seconds = 0, cpu = 0, simulatorCpu = 0;
    // Linux reports ru_maxrss in KiB, hence the division by 1024 when main prints MB.
    long maxRssKb = 0;
    // The highest of samples taken about 20 ms apart; a shorter burst of threads can go unseen.
    int maxThreads = 0;
};

Run runFleet(int devices, const QString &binDir, const QString &sliceMs) {
    Run run;
    run.devices = devices;
    QTemporaryDir dir;
    const QString firmware = dir.filePath("sim48260K.sim");
    const QString parameters = dir.filePath("bank2.bin");
    // Different seeds make the images differ, so one written in the place of the other would not
    // compare equal.
    if (!writeFile(firmware, randomImage(firmwareSize, 1)) ||
        !writeFile(parameters, randomImage(parameterSize, 2)))
        return run;
    DevsimProcess sim;
    const QString memory = dir.filePath("memory");
    // Port 0 lets the system pick free ports, and tcpPorts tells afterwards which ones they are.
    if (!startDevsim(sim, {"--tcp", "0", "--devices", QString::number(devices), "--wire", "--wire-slice",
                           sliceMs, "--dump-program", memory}))
        return run;
    QStringList list;
    for (quint16 port : sim.tcpPorts())
        list << QStringLiteral("127.0.0.1:%1").arg(port);
    const QString listFile = dir.filePath("list");
    const QString outFile = dir.filePath("out");
    if (!writeFile(listFile, list.join('\n').toUtf8()))
        return run;

    QElapsedTimer clock;
    clock.start();
    const pid_t pid = bench::spawnProgram(QDir(binDir).filePath("TCP_48260_Update"),
                                          {"--fleet", listFile, "--parallel", QString::number(devices), "FW", "FR",
                                           "PW", "PR", firmware, parameters},
                                          outFile);
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    // A wait that does not block leaves room to sample the threads while the updater runs. Its end
    // is noticed up to about 20 ms late, which is part of the measured seconds.
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        run.maxThreads = qMax(run.maxThreads, threadsOf(pid));
        QThread::msleep(20);
    }
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpu = cpuSeconds(usage);
    run.maxRssKb = usage.ru_maxrss;
    run.lines = int(readFile(outFile).count('\n'));
    // This has to come before the stop, because the /proc entry disappears with the process.
    run.simulatorCpu = processCpu(sim.processId());
    if (sim.stop() != 0)
        return run;
    // From here a single device can turn the result to false. A missing dump reads as empty and so
    // fails the comparison as well.
    run.memoriesEqual = true;
    const QByteArray fw = readFile(firmware), pg = readFile(parameters);
    for (int i = 1; i <= devices; ++i) {
        // One device keeps the plain name; several are numbered.
        const QByteArray device = readFile(devices == 1 ? memory : memory + QStringLiteral(".%1").arg(i));
        run.memoriesEqual &= device.mid(0x4000, fw.size()) == fw && device.mid(0x24000, pg.size()) == pg;
    }
    return run;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool quick = arguments.contains(QStringLiteral("--quick"));
    const qsizetype sliceAt = arguments.indexOf(QStringLiteral("--wire-slice"));
    const QString sliceMs = sliceAt < 0 ? QStringLiteral("1") : arguments.value(sliceAt + 1);
    QList<int> counts = quick ? QList<int>{1, 8} : QList<int>{1, 8, 32, 64};
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--devices")); at >= 0) {
        counts.clear();
        // Entries that are not positive numbers are dropped: "1,x,64" gives 1 and 64. The list
        // replaces the one chosen by --quick.
        for (const QString &n : arguments.value(at + 1).split(u','))
            if (n.toInt() > 0)
                counts << n.toInt();
        if (counts.isEmpty()) {
            std::fprintf(stderr, "bench_fleet: --devices wants counts such as 1,64,512\n");
            return 2;
        }
    }
    // Needed before the first runFleet, since the simulator is looked up through the variable set
    // here.
    const QString binDir = bench::useBuildPrograms();

    std::printf("firmware %d bytes, parameter image %d bytes, FW FR PW PR, devsim --wire (115200 baud) "
                "--wire-slice %s\n\n",
                firmwareSize, parameterSize, qPrintable(sliceMs));
    std::printf(
        "| devices | exit | lines | memories equal | s | x one | updater CPU s | CPU %% of one core "
        "| peak RSS MB | peak threads | devsim CPU s |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
    // Output to a file or pipe is buffered in full, so flushing here and after each row lets a
    // long run be followed.
    std::fflush(stdout);
    double one = 0;
    bool allGood = true;
    for (int devices : counts) {
        const Run r = runFleet(devices, binDir, sliceMs);
        // The first run that took any time becomes the base of the "x one" column: with 40 s for
        // it, a later run of 42 s shows 1.050. A run that ended early has 0 seconds and is passed
        // over.
        if (one == 0)
            one = r.seconds;
        allGood &= r.exitCode == 0 && r.lines == devices && r.memoriesEqual;
        // Processor time sums over all threads, so the percentage can pass 100; 3 s of it in a run
        // of 40 s is 7.5.
        std::printf("| %d | %d | %d | %s | %.2f | %.3f | %.2f | %.1f | %.1f | %d | %.2f |\n", r.devices,
                    r.exitCode, r.lines, r.memoriesEqual ? "yes" : "NO", r.seconds,
                    one > 0 ? r.seconds / one : 0.0, r.cpu, r.seconds > 0 ? 100.0 * r.cpu / r.seconds : 0.0,
                    double(r.maxRssKb) / 1024.0, r.maxThreads, r.simulatorCpu);
        std::fflush(stdout);
    }
    return allGood ? 0 : 1;
}
