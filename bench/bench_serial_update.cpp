// Times a firmware update against the simulator at the wire speed of 115200 baud:
//   1. the link's write and read-back phases of a 131072-byte image, against their wire time,
//      with the acknowledgement taken after the quiet gap or at its CR;
//   2. the whole program, Ser_48260_Update --unattended FW FR PW PR, and its processor time;
//   3. the processor time of an opened, idle link over 10 s.
// Usage: bench_serial_update [--quick]   (--quick: 128 blocks instead of 1024, 2 s idle)
#include "bench/bench_images.h"
#include "boot_protocol/host_frames.h"
#include "devsim/testing/devsim_process.h"
#include "updater/link/tarm_ser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>


using namespace ser48260;
using bench::cpuSeconds;
using bench::randomImage;
using bench::readFile;
using bench::startDevsim;
using bench::writeFile;

namespace {

// 115200 bits per second at ten bits per byte, that is eight data bits with a start and a stop
// bit. A frame of 273 bytes takes 23.7 ms at this rate.
constexpr double wireBytesPerSecond = 11520.0;

// RUSAGE_SELF sums all threads of this process, so the figure holds the link's thread and also the
// thread that waits for it.
double selfCpu() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return cpuSeconds(r);
}

// How often the link thread went to sleep and was woken: its voluntary context switches.
qint64 linkWakeups() {
    // Threads are recognised by the name in their comm file, and the counts of all that bear it
    // are added up. The test at the start of the status line keeps the nonvoluntary counter out,
    // and 24 is the length of the label being cut off.
    qint64 sum = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (readFile(tasks.filePath(tid + QStringLiteral("/comm"))).trimmed() != "Tarm_SER")
            continue;
        for (const QByteArray &line : readFile(tasks.filePath(tid + QStringLiteral("/status"))).split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                sum += line.mid(24).trimmed().toLongLong();
    }
    return sum;
}

struct Phase {
    bool ok = false;
    double seconds = 0;
    double cpu = 0;
    qint64 wakeups = 0;
};

// Runs one transfer through the link and measures around it. The caller sets link.File_Name first:
// it is the source of a write and the target of a read. A transfer that does not start comes back
// with ok false and zero figures.
Phase runPhase(Tarm_SER &link, bool write, const boot::MemRange &range, quint32 length) {
    Phase p;
    QElapsedTimer t;
    const double cpu0 = selfCpu();
    const qint64 wakes0 = linkWakeups();
    t.start();
    qint64 size = 0;
    const int rc = write ? link.Write_Prog_Mem(range, &size) : link.Read_Prog_Mem(range, length);
    if (rc != Tarm_SER::Started)
        return p;
    // The transfer goes on in the link's own thread while this one looks for the idle state.
    // Sleeping between looks keeps this thread's share of selfCpu small, at the price of a time up
    // to about 20 ms too long.
    while (link.State.load() != boot::ReqIdle)
        QThread::msleep(20);
    p.seconds = double(t.nsecsElapsed()) / 1e9;
    p.cpu = selfCpu() - cpu0;
    p.wakeups = linkWakeups() - wakes0;
    // The result is read after the link is idle again, when it belongs to the finished transfer.
    p.ok = link.lastResult.load() == Tarm_SER::Done;
    return p;
}

// One pairing of how the host takes an acknowledgement with how the simulator ends it. ackLen
// counts the ending too, 7 bytes bare, 8 with CR and 9 with CR LF, and enters the wire time alone.
struct Variant {
    const char *name;
    bool ackOnCr;
    const char *ackEnd;
    int ackLen;
};

// The floor this machine and the simulator allow: a host that sends each frame and reads the
// answer at once, with no quiet gap and no time-outs.
void referenceHost(const QByteArray &image) {
    DevsimProcess sim;
    if (!startDevsim(sim, {QStringLiteral("--wire")}))
        return;
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the bench.
    const int fd = ::open(QFile::encodeName(sim.ptyPath()).constData(), O_RDWR | O_NOCTTY);
    // Raw mode is needed because a terminal's default settings echo, translate CR and hold input
    // back until a line ends, which would spoil the frames.
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    // Sends one frame and gathers its reply until the expected length is there or the bytes so far
    // end in CR. Old input is flushed first, so a late reply is not taken for this one. A short
    // write, an error or a silence of 1 s returns what came so far, perhaps nothing, and the
    // caller's check judges it.
    auto exchange = [fd](const QByteArray &frame, int expected) {
        ::tcflush(fd, TCIOFLUSH);
        if (::write(fd, frame.constData(), size_t(frame.size())) != frame.size())
            return QByteArray();
        QByteArray got;
        while (got.size() < expected && !got.endsWith('\r')) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
            char buf[512];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        return got;
    };
    // Rounds up to whole blocks: 131072 bytes make 1024 blocks, and 300 would make 3.
    const int blocks = int((image.size() + boot::blockSize - 1) / boot::blockSize);
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    // The exchange stands to the right of &=, which does not short-circuit, so the loop goes on
    // after a failed block and the time covers all of them. A short last block is filled up with
    // zeros.
    for (int i = 0; i < blocks; ++i)
        ok &= boot::isAcknowledgement(
            exchange(boot::encodeWriteFrame(0, boot::firmwareRange.start + 128 * i,
                                            image.mid(128 * i, 128).leftJustified(128, '\0')),
                     8));
    const double w = double(timer.nsecsElapsed()) / 1e9;
    timer.start();
    // Each reply is checked for being well formed, not against the image; linkPhases makes that
    // comparison for the link.
    for (int i = 0; i < blocks; ++i)
        ok &= boot::decodeDataReply(
                  exchange(boot::encodeReadCommand(0, boot::firmwareRange.start + 128 * i), 258))
                  .good;
    const double r = double(timer.nsecsElapsed()) / 1e9;
    ::close(fd);
    sim.stop();
    const double wireW = blocks * double(boot::blockWriteFrameLen + 8) / wireBytesPerSecond;
    const double wireR = blocks * double(boot::commandFrameLen + boot::dataReplyLen) / wireBytesPerSecond;
    std::printf("| reference host (no link) | write | %.2f | %.2f | %.3f | - | - | %s | - |\n", wireW, w,
                w / wireW, ok ? "done" : "FAILED");
    std::printf("| reference host (no link) | read-back | %.2f | %.2f | %.3f | - | - | %s | - |\n", wireR, r,
                r / wireR, ok ? "done" : "FAILED");
    std::fflush(stdout);
}

void linkPhases(const QTemporaryDir &dir, const QByteArray &image) {
    const QString fw = dir.filePath(QStringLiteral("fw.sim"));
    if (!writeFile(fw, image)) {
        std::printf("%s could not be written\n", qPrintable(fw));
        return;
    }
    const int blocks = int((image.size() + boot::blockSize - 1) / boot::blockSize);

    const Variant variants[] = {
        {"quiet gap, ack ends CR", false, "cr", 8},
        {"ack on CR, ack ends CR", true, "cr", 8},
        {"ack on CR, ack ends CR LF", true, "crlf", 9},
        {"ack on CR, ack ends with nothing", true, "none", 7},
    };
    std::printf("\n1. Link phases, %d blocks, devsim --wire (115200 baud)\n", blocks);
    std::printf("| variant | phase | wire time s | measured s | ratio | link CPU s | CPU %% | outcome | link "
                "wake-ups per block |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    referenceHost(image);
    for (const Variant &v : variants) {
        // Each variant needs its own simulator and link, because the ending of the acknowledgement
        // is given when the simulator starts and the settings when the link is made.
        DevsimProcess sim;
        if (!startDevsim(
                sim, {QStringLiteral("--wire"), QStringLiteral("--ack-end"), QString::fromLatin1(v.ackEnd)}))
            return;
        LinkSettings s;
        s.ackEndsOnCR = v.ackOnCr;
        Tarm_SER link(sim.ptyPath(), s);
        if (!link.waitOpened(5000) || link.Port_Open.load() != 1) {
            std::printf("port did not open: %s\n", qPrintable(link.openError()));
            return;
        }
        link.File_Name = fw;
        const Phase w = runPhase(link, true, boot::firmwareRange, 0);
        const QString back = dir.filePath(QStringLiteral("USB_bench.b79"));
        // The link must be pointed at another file before the read-back, which would otherwise go
        // over fw.sim, the source of the next variant's write.
        link.File_Name = back;
        const Phase r = runPhase(link, false, boot::firmwareRange, quint32(image.size()));
        // The comparison covers the length of the image; anything beyond it in the file is
        // ignored.
        const bool same = readFile(back).left(image.size()) == image;
        // Removed so that a later variant whose read-back writes nothing cannot be compared with
        // this one's file.
        QFile::remove(back);

        const double wireW = blocks * double(boot::blockWriteFrameLen + v.ackLen) / wireBytesPerSecond;
        const double wireR = blocks * double(boot::commandFrameLen + boot::dataReplyLen) / wireBytesPerSecond;
        std::printf("| %s | write | %.2f | %.2f | %.3f | %.2f | %.1f | %s | %.1f |\n", v.name, wireW, w.seconds,
                    w.seconds / wireW, w.cpu, 100 * w.cpu / w.seconds, w.ok ? "done" : "FAILED",
                    double(w.wakeups) / blocks);
        std::printf("| %s | read-back | %.2f | %.2f | %.3f | %.2f | %.1f | %s | %.1f |\n", v.name, wireR,
                    r.seconds, r.seconds / wireR, r.cpu, 100 * r.cpu / r.seconds,
                    r.ok && same ? "done, equal" : "FAILED", double(r.wakeups) / blocks);
        std::fflush(stdout);
        sim.stop();
    }
}

// Runs the program to its end and returns its exit code, elapsed and processor time.
int spawnTimed(const QString &program, const QStringList &args, const QString &outFile, double *elapsed,
               double *cpu) {
    QElapsedTimer t;
    t.start();
    // When the program does not start, elapsed and cpu keep the values the caller gave them. A
    // program ended by a signal also gives -1, but with both filled in.
    const pid_t pid = bench::spawnProgram(program, args, outFile);
    if (pid < 0)
        return -1;
    int status = 0;
    rusage r{};
    // Waiting for this pid with wait4 gives the usage of that one child, apart from the
    // simulator's.
    wait4(pid, &status, 0, &r);
    *elapsed = double(t.nsecsElapsed()) / 1e9;
    *cpu = cpuSeconds(r);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void wholeProgram(const QTemporaryDir &dir, const QByteArray &image, const QByteArray &bank) {
    const QString program =
        QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(QStringLiteral("Ser_48260_Update"));
    std::printf("\n2. Ser_48260_Update --unattended <pty> FW FR PW PR, devsim --wire\n");
    if (!QFile::exists(program)) {
        std::printf("%s is not built\n", qPrintable(program));
        return;
    }
    const QString fw = dir.filePath(QStringLiteral("fw.sim"));
    // The slash at the end lets bank.bin be joined straight on; the program is given the folder in
    // this form, not the file.
    const QString proj = dir.filePath(QStringLiteral("proj")) + QLatin1Char('/');
    if (!writeFile(fw, image) || !QDir().mkpath(proj) ||
        !writeFile(proj + QStringLiteral("bank.bin"), bank)) {
        std::printf("the images could not be written in %s\n", qPrintable(dir.path()));
        return;
    }

    DevsimProcess sim;
    if (!startDevsim(sim, {QStringLiteral("--wire")}))
        return;
    double elapsed = 0, cpu = 0;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const int rc = spawnTimed(program,
                              {QStringLiteral("--unattended"), sim.ptyPath(), QStringLiteral("FW"),
                               QStringLiteral("FR"), QStringLiteral("PW"), QStringLiteral("PR"), fw, proj},
                              out, &elapsed, &cpu);
    // The memory is fetched while the simulator still runs. The range takes in both images: the
    // full firmware fills 0x4000 to 0x23FFF, and the 1024 bytes of the bank follow directly at
    // 0x24000.
    const QString dump = dir.filePath(QStringLiteral("program.bin"));
    const bool dumped = sim.dump(QStringLiteral("program"), dump, 0, 0x27FFF);
    const QByteArray mem = readFile(dump);
    const bool equal =
        dumped && mem.mid(0x4000, image.size()) == image && mem.mid(0x24000, bank.size()) == bank;
    sim.stop();

    // Rounded up as in linkPhases, the full run has 1024 firmware blocks and 8 of the bank.
    const int fwBlocks = int((image.size() + 127) / 128), pBlocks = int((bank.size() + 127) / 128);
    // Each block costs a write frame, its acknowledgement, a read command and the data reply, 554
    // bytes together. The 1032 blocks of the full run come to 49.6 s.
    const double wire = (fwBlocks + pBlocks) * double(273 + 8 + 15 + 258) / wireBytesPerSecond;
    // Line ends in the program's output become "; " so that it stays on one line of the report.
    std::printf("exit code %d; output: %s", rc, readFile(out).replace('\n', "; ").constData());
    std::printf("\nfirmware %lld bytes, bank.bin %lld bytes; device memory equal to the files: %s\n",
                qint64(image.size()), qint64(bank.size()), equal ? "yes" : "NO");
    std::printf("elapsed %.2f s (wire time of all frames and replies %.2f s, the rest: the sequence's "
                "fixed waits and the simulator's pace)\n",
                elapsed, wire);
    std::printf("processor time %.2f s = %.1f %% of the elapsed time\n", cpu, 100 * cpu / elapsed);
    std::fflush(stdout);
}

void idleLink(int seconds) {
    std::printf("\n3. Opened, idle link over %d s\n", seconds);
    DevsimProcess sim;
    if (!startDevsim(sim))
        return;
    Tarm_SER link(sim.ptyPath());
    if (!link.waitOpened(5000) || link.Port_Open.load() != 1) {
        std::printf("port did not open\n");
        return;
    }
    QThread::msleep(1500); // past any start-up work
    // This thread sleeps through the measured span, so what selfCpu gains is nearly all the
    // link's. At 0.01 s in 10 s the last figure would be 0.100.
    const double cpu0 = selfCpu();
    QElapsedTimer t;
    t.start();
    QThread::sleep(unsigned(seconds));
    const double cpu = selfCpu() - cpu0;
    const double elapsed = double(t.nsecsElapsed()) / 1e9;
    std::printf("processor time %.4f s in %.2f s = %.3f %% of one core\n", cpu, elapsed, 100 * cpu / elapsed);
    sim.stop();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Must come before the three parts: startDevsim looks the simulator up through this variable,
    // and wholeProgram builds the updater's path from it.
    bench::useBuildPrograms();
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));

    QTemporaryDir dir;
    // The quick image of 16384 bytes makes 128 blocks. The seeds are fixed, so runs on different
    // days send the same bytes, and they differ so that the bank cannot pass for firmware.
    const QByteArray image = randomImage(quick ? 16384 : 131072, 1);
    const QByteArray bank = randomImage(1024, 2);
    std::printf("bench_serial_update: %s\n", quick ? "quick run" : "full run");
    linkPhases(dir, image);
    wholeProgram(dir, image, bank);
    idleLink(quick ? 2 : 10);
    return 0;
}
