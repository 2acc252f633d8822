// Times how soon an unattended update names a device that never answers, with the product's own
// time-outs: the serial updater on the simulator's pseudo-terminal (silent from its first frame)
// and on a pseudo-terminal nobody reads, the Ethernet updater on the simulator's TCP port.
// Usage: bench_silent_device
#include "bench/bench_images.h"
#include "devsim/testing/devsim_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs one updater as a child process, waits for it to end and prints a Markdown table row with
// its exit code, its output and the elapsed seconds. main first puts the images in a temporary
// folder, starts the simulator and opens a pseudo-terminal, then makes three such runs one after
// another. The runs share one output file, which is read after the child has ended.
void timeRun(const char *what, const QString &program, const QStringList &args, const QString &out) {
    QElapsedTimer t;
    t.start();
    const pid_t pid = bench::spawnProgram(program, args, out);
    int status = 0;
    // waitpid sets no limit of its own, so a run lasts as long as the updater takes to give up.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        std::printf("| %s | - | not started | - |\n", what);
        return;
    }
    // Taken before the output file is read, so the figure covers process start to exit only.
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    // A child ended by a signal has no exit code and shows -1, which no real exit status can be.
    // Trimming comes first, so output "a\nb\n" prints as "a; b" without a separator at the end.
    std::printf("| %s | %d | %s | %.2f |\n", what, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                bench::readFile(out).trimmed().replace('\n', "; ").constData(), seconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QString bin = bench::useBuildPrograms();
    QTemporaryDir dir;
    const QString fw = dir.filePath(QStringLiteral("fw.sim"));
    if (!bench::writeFile(fw, bench::randomImage(4096, 1)) ||
        !QFile::copy(QStringLiteral(SAMPLE_BANK), dir.filePath(QStringLiteral("bank.bin"))) ||
        !QFile::copy(QStringLiteral(SAMPLE_BANK2), dir.filePath(QStringLiteral("bank2.bin")))) {
        std::printf("the images could not be written in %s\n", qPrintable(dir.path()));
        return 1;
    }
    const QString serial = QDir(bin).filePath(QStringLiteral("Ser_48260_Update"));
    const QString ethernet = QDir(bin).filePath(QStringLiteral("TCP_48260_Update"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QStringList ops{QStringLiteral("FW"), QStringLiteral("FR"), QStringLiteral("PW"), QStringLiteral("PR")};

    DevsimProcess sim;
    if (!bench::startDevsim(sim, {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--silent-from"),
                                  QStringLiteral("1")}))
        return 1;
    int master = -1, slave = -1;
    char name[256] = {};
    // The master end must stay open until the runs are over: closing it would hang up the terminal
    // that the updater opens by name. Nothing here reads from it or replies.
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::printf("no pseudo-terminal\n");
        return 1;
    }
    std::printf("bench_silent_device: unattended FW FR PW PR against a device that never answers\n");
    std::printf("| device | exit code | output | s from start to end |\n|---|---|---|---|\n");
    timeRun("simulator silent from frame 1, pseudo-terminal", serial,
            QStringList{QStringLiteral("--unattended"), sim.ptyPath()} + ops + QStringList{fw, dir.path() + "/"},
            out);
    timeRun("pseudo-terminal nobody reads", serial,
            QStringList{QStringLiteral("--unattended"), QString::fromLocal8Bit(name)} + ops +
                QStringList{fw, dir.path() + "/"},
            out);
    // The Ethernet updater takes a port after the address, here the one the simulator reports, and
    // an image file where the serial one takes a folder.
    timeRun("simulator silent from frame 1, TCP", ethernet,
            QStringList{QStringLiteral("--unattended"), QStringLiteral("127.0.0.1"),
                        QString::number(sim.tcpPort())} +
                ops + QStringList{fw, dir.filePath(QStringLiteral("bank2.bin"))},
            out);
    ::close(slave);
    ::close(master);
    sim.stop();
    return 0;
}
