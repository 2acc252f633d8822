// Peak resident memory of TCP_48260_Update against devices that send without end, against the
// same run on well-behaved simulated devices: one device (the single run, --unattended) and a
// fleet of 8 (--fleet --parallel 8). Also the seconds until the run gave up and the bytes the
// flooding devices sent meanwhile.
// Usage: bench_flood_memory
#include "bench/bench_images.h"
#include "devsim/testing/devsim_process.h"
#include "updater/link/testing/flooding_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using bench::randomImage;
using bench::writeFile;
using ser48260::testing::FloodingServer;

namespace {

constexpr int firmwareSize = 16 * 1024;
constexpr int parameterSize = 2 * 1024;

// Exit code -1 stays in place when the updater could not be started or waited for, or was ended by
// a signal, so it matches none of the codes main expects.
struct Run {
    int exitCode = -1;
    double seconds = 0;
    long maxRssKb = 0;
};

// Runs the updater with its output thrown away; its peak resident memory from wait4.
Run runUpdater(const QStringList &arguments) {
    Run run;
    QElapsedTimer clock;
    clock.start();
    // Both output streams go to /dev/null, so neither a full pipe nor the terminal can slow the
    // run or mix with the table.
    const pid_t pid =
        bench::spawnProgram(QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("TCP_48260_Update"), arguments,
                            QStringLiteral("/dev/null"), QStringLiteral("/dev/null"));
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    // Blocks until the updater ends. The usage belongs to this child alone;
    // getrusage(RUSAGE_CHILDREN) would report the largest child so far, and a later, smaller run
    // would inherit the peak of an earlier one.
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

// A negative floodBytes marks a run without flooding devices and prints a dash. The flood column
// is in units of 1,000,000 bytes, while the memory column divides KiB by 1024.
void print(const char *what, int devices, const Run &r, qint64 floodBytes) {
    std::printf("| %s | %d | %d | %.2f | %.1f | %s |\n", what, devices, r.exitCode, r.seconds,
                double(r.maxRssKb) / 1024.0,
                floodBytes < 0 ? "-" : qPrintable(QString::number(double(floodBytes) / 1e6, 'f', 0)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bench::useBuildPrograms();
    QTemporaryDir dir;
    const QString firmware = dir.filePath("sim48260K.sim"), parameters = dir.filePath("bank2.bin");
    if (!writeFile(firmware, randomImage(firmwareSize, 1)) || !writeFile(parameters, randomImage(parameterSize, 2)))
        return 1;
    // Shared by all four runs, so that the rows differ only in the devices and in single against
    // fleet mode.
    const QStringList tail{"FW", "FR", "PW", "PR", firmware, parameters};

    std::printf("firmware %d bytes, parameter image %d bytes, FW FR PW PR; normal devices: devsim --tcp 0 "
                "(no wire time); flooding devices: a loopback server sending hex digits without end\n\n",
                firmwareSize, parameterSize);
    std::printf("| devices | count | exit | s | peak RSS MB | MB sent by the floods |\n|---|---|---|---|---|---|\n");

    bool expected = true;
    {
        // Each case has its own block, so its simulator or server is destroyed before the next
        // case starts and cannot load the machine during that measurement.
        DevsimProcess sim;
        if (!bench::startDevsim(sim, {"--tcp", "0"}))
            return 1;
        const Run r = runUpdater(QStringList{"--unattended", "127.0.0.1", QString::number(sim.tcpPort())} + tail);
        expected &= r.exitCode == 0;
        print("normal, single run", 1, r, -1);
    }
    {
        FloodingServer flood;
        const Run r = runUpdater(QStringList{"--unattended", "127.0.0.1", QString::number(flood.port())} + tail);
        // Against a flood the run is meant to give up: exit code 2 is the expected result here and
        // 0 would count against the bench.
        expected &= r.exitCode == 2;
        // Read while the server still exists, after the updater has ended, so the count covers the
        // whole run.
        print("flooding, single run", 1, r, flood.bytesSent());
    }
    // Both fleet cases use this path; opening it for writing truncates it, so the second list
    // replaces the first.
    const QString list = dir.filePath("list");
    {
        DevsimProcess sim;
        if (!bench::startDevsim(sim, {"--tcp", "0", "--devices", "8"}))
            return 1;
        QStringList lines;
        for (quint16 port : sim.tcpPorts())
            lines << QStringLiteral("127.0.0.1:%1").arg(port);
        if (!writeFile(list, lines.join('\n').toUtf8()))
            return 1;
        const Run r = runUpdater(QStringList{"--fleet", list, "--parallel", "8"} + tail);
        expected &= r.exitCode == 0;
        print("normal, fleet", 8, r, -1);
    }
    {
        // Held through pointers, so that growing the vector moves the pointers and leaves each
        // running server where it is.
        std::vector<std::unique_ptr<FloodingServer>> floods;
        QStringList lines;
        for (int i = 0; i < 8; ++i) {
            floods.push_back(std::make_unique<FloodingServer>());
            lines << QStringLiteral("127.0.0.1:%1").arg(floods.back()->port());
        }
        if (!writeFile(list, lines.join('\n').toUtf8()))
            return 1;
        const Run r = runUpdater(QStringList{"--fleet", list, "--parallel", "8"} + tail);
        // The fleet reports eight flooded devices with 6, unlike the 2 of the single run.
        expected &= r.exitCode == 6;
        qint64 sent = 0;
        for (const auto &f : floods)
            sent += f->bytesSent();
        print("flooding, fleet", 8, r, sent);
    }
    // Only exit codes decide the result; memory and time are printed for the reader and have no
    // limit here.
    return expected ? 0 : 1;
}
