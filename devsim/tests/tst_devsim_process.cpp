/*
 * Runs the real simulator program through DevsimProcess and talks to it as a host would, over its
 * pseudo-terminal with PtyHost or over TCP with QTcpSocket. Control commands, a signal and the end
 * of standard input go through DevsimProcess, which also supplies the exit code. A test starts a
 * fresh simulator, exchanges frames, then ends it with stop() or terminate() before reading the
 * files it dumps on exit. The fault rows count frames from 1 in the order sent, so an extra
 * exchange shifts them. The last tests check that options it cannot serve end the program with
 * status 2.
 */
#include "boot_protocol/device_frames.h"
#include "boot_protocol/host_frames.h"
#include "devsim/testing/devsim_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace boot;

namespace {

// 31 is odd, so no byte value occurs twice within 256 positions and a block shifted by any smaller
// distance does not compare equal. The seed only moves the starting value: seed 1 starts at 20,
// seed 2 at 37.
QByteArray pattern(int n, int seed) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed * 17 + 3) & 0xFF);
    return b;
}

// A missing file and an empty one both give an empty array; mid() on it is empty too, so the
// comparisons with 128 bytes fail.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The host end of the simulator's pseudo-terminal, in raw mode.
class PtyHost {
public:
    explicit PtyHost(const QString &path) {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test, and
        // O_NONBLOCK makes read() return at once when nothing has come, which the time limits in
        // exchange() rely on.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd >= 0) {
            // Raw mode is needed because frames end in CR: a terminal in its usual mode turns an
            // incoming CR into a newline, echoes what arrives and holds input back until a line is
            // complete.
            termios t{};
            ::tcgetattr(m_fd, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(m_fd, TCSANOW, &t);
        }
    }
    ~PtyHost() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    bool hungUp() const { return m_hungUp; }

    // Sends a frame and collects the answer until `expected` bytes came, the line went quiet
    // for `quietMs` after some bytes, or `timeoutMs` passed.
    QByteArray exchange(const QByteArray &frame, int expected, int timeoutMs = 3000, int quietMs = 200) {
        ::tcflush(m_fd, TCIOFLUSH);
        // Stale bytes in both directions have just been dropped, so what follows belongs to this
        // frame. A short write gives an empty result, the same as no answer.
        if (::write(m_fd, frame.constData(), size_t(frame.size())) != frame.size())
            return {};
        QByteArray got;
        QElapsedTimer total, quiet;
        total.start();
        while (got.size() < expected && total.elapsed() < timeoutMs) {
            // The quiet limit counts from the last bytes received and not from the request, so a
            // late first byte is bounded by timeoutMs alone. It is what ends the wait when a byte
            // was dropped and the expected length is never reached.
            if (!got.isEmpty() && quiet.elapsed() > quietMs)
                break;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[512];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, n);
                quiet.start();
            } else if (p.revents & (POLLHUP | POLLERR)) {
                // Read comes first, so bytes sent before the hang-up are still collected; the flag
                // is set only when none are left. Leaving the loop here avoids spinning, as poll
                // reports a hang-up at once each time.
                m_hungUp = true;
                break;
            }
        }
        return got;
    }

private:
    int m_fd = -1;
    bool m_hungUp = false;
};

} // namespace

class TestDevsimProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_write_erase_over_pty();
    void ends_cleanly_and_dumps_data();
    void ends_cleanly_and_dumps();
    void faults_data();
    void faults();
    void closes_the_port_mid_transfer();
    void serves_tcp();
    void serves_several_devices();
    void serves_devices_on_several_loops();
    void refuses_bad_options_data();
    void refuses_bad_options();
    void refuses_what_it_cannot_serve_data();
    void refuses_what_it_cannot_serve();
};

void TestDevsimProcess::read_write_erase_over_pty() {
    QTemporaryDir dir;
    DevsimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    PtyHost host(sim.ptyPath());
    QVERIFY(host.isOpen());

    const QByteArray fw = pattern(128, 1);
    // 8 is the length of the acknowledgement, so exchange() returns as soon as the CR is in and
    // does not wait out the quiet time.
    QCOMPARE(host.exchange(encodeWriteFrame(AreaProgram, 0x4000, fw), 8), QByteArray("02 O.K.\r"));
    const DataReply r = decodeDataReply(host.exchange(encodeReadCommand(AreaProgram, 0x4000), dataReplyLen));
    QVERIFY(r.good);
    QCOMPARE(r.data, fw);

    const QByteArray ext = pattern(128, 2);
    QVERIFY(isAcknowledgement(host.exchange(encodeWriteFrame(AreaExternal, 0x10000, ext), 8)));
    QCOMPARE(decodeDataReply(host.exchange(encodeReadCommand(AreaExternal, 0x10000), dataReplyLen)).data,
             ext);
    QCOMPARE(host.exchange(encodeEraseCommand(), 8), QByteArray("04 O.K.\r"));
    QCOMPARE(decodeDataReply(host.exchange(encodeReadCommand(AreaExternal, 0x10000), dataReplyLen)).data,
             QByteArray(128, char(0xFF)));

    QByteArray bad = encodeWriteFrame(AreaProgram, 0x4080, pattern(128, 3));
    // 'x' is no hex digit, so the frame is refused as a whole and 0x4080 stays erased, which the
    // dump below confirms.
    bad[20] = 'x';
    QCOMPARE(host.exchange(bad, 8), QByteArray("00 ERR!\r"));

    const QString part = dir.filePath("part.bin");
    // The end address is included, so this is 256 bytes: the block written and the one whose write
    // was refused.
    QVERIFY2(sim.dump("program", part, 0x4000, 0x40FF), qPrintable(sim.errorText()));
    QCOMPARE(fileBytes(part), fw + QByteArray(128, char(0xFF)));
    // Three writes, three reads and one erase have been sent: 7 frames, of which the spoiled write
    // is refused. The frames command counts only the 6 carried out.
    QCOMPARE(sim.command("stats"), QString("stats frames 7 refused 1"));
    QCOMPARE(sim.command("frames"), QString("frames read 3 write 2 erase 1")); // the spoiled one is none
    QCOMPARE(sim.stop(), 0);
}

void TestDevsimProcess::ends_cleanly_and_dumps_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("end of input") << "stdin";
    QTest::newRow("SIGTERM") << "term";
    QTest::newRow("quit command") << "quit";
}

void TestDevsimProcess::ends_cleanly_and_dumps() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString image = dir.filePath("loaded.bin");
    QFile f(image);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pattern(300, 4));
    f.close();
    const QString prog = dir.filePath("prog.bin");
    const QString ext = dir.filePath("ext.bin");

    DevsimProcess sim;
    QVERIFY2(sim.start({"--load-external", image, "--dump-program", prog, "--dump-external", ext}),
             qPrintable(sim.errorText()));
    PtyHost host(sim.ptyPath());
    const QByteArray block = pattern(128, 5);
    QVERIFY(isAcknowledgement(host.exchange(encodeWriteFrame(AreaProgram, 0x24000, block), 8)));

    // SIGUSR1 asks for the dump while running.
    QVERIFY2(sim.signalDump(), qPrintable(sim.errorText()));
    QCOMPARE(fileBytes(prog).mid(0x24000, 128), block);
    // Removed so that the file found after the end must come from the dump at exit and not from
    // the signal.
    QVERIFY(QFile::remove(prog));

    int rc = -1;
    if (how == u"stdin")
        rc = sim.stop();
    else if (how == u"term")
        rc = sim.terminate();
    else {
        // After quit the program ends by itself; stop() then gives the exit code whether it is
        // still ending or already gone.
        QCOMPARE(sim.command("quit"), QString("bye"));
        rc = sim.stop();
    }
    QCOMPARE(rc, 0);
    const QByteArray progDump = fileBytes(prog);
    // A dump at exit holds the whole memory, not just what was written or loaded: 0x28000 program
    // bytes, and 0x20000 external bytes of which the first 300 come from the image.
    QCOMPARE(progDump.size(), 0x28000);
    QCOMPARE(progDump.mid(0x24000, 128), block);
    QCOMPARE(progDump.left(0x24000), QByteArray(0x24000, char(0xFF)));
    const QByteArray extDump = fileBytes(ext);
    QCOMPARE(extDump.size(), 0x20000);
    QCOMPARE(extDump.left(300), pattern(300, 4));
    QCOMPARE(extDump.mid(300), QByteArray(0x20000 - 300, char(0xFF)));
}

void TestDevsimProcess::faults_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<bool>>("goodReplies"); // of four reads in a row

    QTest::newRow("bad checksum on 2 and 3")
        << QStringList{"--bad-checksum", "2,3"} << QList<bool>{true, false, false, true};
    QTest::newRow("garbled byte on 1")
        << QStringList{"--garble-byte", "1"} << QList<bool>{false, true, true, true};
    QTest::newRow("dropped byte on 4")
        << QStringList{"--drop-byte", "4"} << QList<bool>{true, true, true, false};
    QTest::newRow("silent from 3") << QStringList{"--silent-from", "3"}
                                   << QList<bool>{true, true, false, false};
    // 30 ms between pieces stays far below the 200 ms quiet limit of exchange(); a pause above it
    // would cut the reply short.
    QTest::newRow("split with pauses")
        << QStringList{"--split", "4", "--split-pause", "30"} << QList<bool>{true, true, true, true};
    QTest::newRow("wire time") << QStringList{"--wire"} << QList<bool>{true, true, true, true};
    QTest::newRow("late reply to 2") << QStringList{"--late-reply", "2:100"}
                                     << QList<bool>{true, true, true, true};
    QTest::newRow("wire time, split") << QStringList{"--baud", "57600", "--split", "2", "--split-pause", "5"}
                                      << QList<bool>{true, true, true, true};
}

void TestDevsimProcess::faults() {
    QFETCH(QStringList, options);
    QFETCH(QList<bool>, goodReplies);
    DevsimProcess sim;
    QVERIFY2(sim.start(options), qPrintable(sim.errorText()));
    PtyHost host(sim.ptyPath());
    QVERIFY(host.isOpen());
    for (int i = 0; i < goodReplies.size(); ++i) {
        // A silent device costs the full 1000 ms for each read; with a dropped byte 257 of 258
        // characters come and the quiet limit ends the wait.
        const QByteArray reply = host.exchange(encodeReadCommand(AreaProgram, 0x4000), dataReplyLen, 1000);
        QVERIFY2(decodeDataReply(reply).good == goodReplies[i], qPrintable(QString("read %1").arg(i + 1)));
        if (goodReplies[i])
            QCOMPARE(reply.size(), dataReplyLen);
    }
    QCOMPARE(sim.stop(), 0);
}

void TestDevsimProcess::closes_the_port_mid_transfer() {
    DevsimProcess sim;
    QVERIFY2(sim.start({"--close-at", "3"}), qPrintable(sim.errorText()));
    PtyHost host(sim.ptyPath());
    QVERIFY(isAcknowledgement(host.exchange(encodeWriteFrame(AreaProgram, 0x4000, pattern(128, 6)), 8)));
    QVERIFY(isAcknowledgement(host.exchange(encodeWriteFrame(AreaProgram, 0x4080, pattern(128, 7)), 8)));
    QVERIFY(host.exchange(encodeWriteFrame(AreaProgram, 0x4100, pattern(128, 8)), 8).isEmpty());
    QVERIFY(host.hungUp());
    // The simulator itself keeps running, so its memory can still be dumped.
    QVERIFY(sim.isRunning());
    QCOMPARE(sim.command("stats"), QString("stats frames 3 refused 0"));
    QCOMPARE(sim.stop(), 0);
}

void TestDevsimProcess::serves_tcp() {
    DevsimProcess sim;
    // Port 0 lets the system pick a free port; the simulator prints the one it got, which start()
    // reads as the line after the pty path.
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    QVERIFY(sim.tcpPort() != 0);
    // The simulator's own hold on the pseudo-terminal is no host.
    QCOMPARE(sim.command("opens"), QString("opens 0"));

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.tcpPort());
    QVERIFY(socket.waitForConnected(3000));
    const QByteArray block = pattern(128, 9);
    socket.write(encodeWriteFrame(AreaProgram, 0x24000, block));
    QByteArray ack;
    // TCP may deliver the answer in pieces, so read until the CR comes or 3 seconds pass without
    // data. No event loop runs here; waitForReadyRead() also sends what write() has queued.
    while (!ack.endsWith('\r') && socket.waitForReadyRead(3000))
        ack += socket.readAll();
    QCOMPARE(ack, QByteArray("02 O.K.\r"));

    // Both ends reach the same memory.
    PtyHost host(sim.ptyPath());
    QCOMPARE(decodeDataReply(host.exchange(encodeReadCommand(AreaProgram, 0x24000), dataReplyLen)).data,
             block);
    // One connection and one open of the pseudo-terminal.
    QCOMPARE(sim.command("opens"), QString("opens 2"));
    socket.disconnectFromHost();
    QCOMPARE(sim.stop(), 0);
}

// Each device has its own memory: a block written to one is not in the others, and each dumps
// to its own file.
void TestDevsimProcess::serves_several_devices() {
    QTemporaryDir dir;
    const QString dump = dir.filePath("prog ü.bin");
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--devices", "3", "--dump-program", dump}),
             qPrintable(sim.errorText()));
    const QList<quint16> ports = sim.tcpPorts();
    QCOMPARE(ports.size(), 3);
    QCOMPARE(QSet<quint16>(ports.begin(), ports.end()).size(), 3);

    // Index 1 is skipped to serve as the untouched device. Each connection ends with its loop
    // pass, yet the block must still be in that device's dump later.
    for (int i : {0, 2}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, ports[i]);
        QVERIFY(socket.waitForConnected(3000));
        socket.write(encodeWriteFrame(AreaProgram, 0x4000, pattern(128, 20 + i)));
        QByteArray ack;
        while (!ack.endsWith('\r') && socket.waitForReadyRead(3000))
            ack += socket.readAll();
        QCOMPARE(ack, QByteArray("02 O.K.\r"));
    }
    QCOMPARE(sim.stop(), 0);
    // With several devices the plain name is not used; the files are numbered from 1, so index 0
    // goes to the name with .1 added.
    QVERIFY(!QFile::exists(dump));
    for (int i : {0, 1, 2}) {
        const QByteArray memory = fileBytes(dump + QStringLiteral(".%1").arg(i + 1));
        QVERIFY(memory.size() > 0x4080);
        QCOMPARE(memory.mid(0x4000, 128), i == 1 ? QByteArray(128, char(0xFF)) : pattern(128, 20 + i));
    }
}

// Past the devices one event loop serves, the others run on loops of their own: each still
// answers on its wire time, dumps on command while they run, and ends cleanly with its memory.
void TestDevsimProcess::serves_devices_on_several_loops() {
    QTemporaryDir dir;
    const QString dump = dir.filePath("prog.bin");
    const int devices = 130;
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--devices", QString::number(devices), "--wire", "--dump-program", dump}),
             qPrintable(sim.errorText()));
    const QList<quint16> ports = sim.tcpPorts();
    QCOMPARE(ports.size(), devices);
    // The first and the last device and two neighbours in between; 1 and 65 are left alone and
    // checked at the end as erased.
    const QList<int> reached{0, 63, 64, 129};
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i : reached) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, ports[i]);
        QVERIFY(sockets.back()->waitForConnected(3000));
        sockets.back()->write(encodeWriteFrame(AreaProgram, 0x4000, pattern(128, i)));
    }
    for (size_t k = 0; k < sockets.size(); ++k) {
        QByteArray ack;
        while (!ack.endsWith('\r') && sockets[k]->waitForReadyRead(3000))
            ack += sockets[k]->readAll();
        QCOMPARE(ack, QByteArray("02 O.K.\r"));
        sockets[k]->write(encodeReadCommand(AreaProgram, 0x4000));
    }
    for (size_t k = 0; k < sockets.size(); ++k) {
        QByteArray reply;
        while (reply.size() < dataReplyLen && sockets[k]->waitForReadyRead(3000))
            reply += sockets[k]->readAll();
        QCOMPARE(decodeDataReply(reply).data, pattern(128, reached[int(k)]));
    }
    // Without arguments the command writes the files of all devices while they run; the reply
    // comes after the writing, so the file of index 129, numbered 130, can be read at once.
    QCOMPARE(sim.command("dump"), QString("dumped"));
    QCOMPARE(fileBytes(dump + ".130").mid(0x4000, 128), pattern(128, 129));
    sockets.clear();
    QCOMPARE(sim.stop(), 0);
    for (int i : {0, 1, 63, 64, 65, 129}) {
        const QByteArray memory = fileBytes(dump + QStringLiteral(".%1").arg(i + 1));
        QVERIFY(memory.size() > 0x4080);
        QCOMPARE(memory.mid(0x4000, 128), reached.contains(i) ? pattern(128, i) : QByteArray(128, char(0xFF)));
    }
}

void TestDevsimProcess::refuses_bad_options_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("bad checksum list") << QStringList{"--bad-checksum", "two"};
    QTest::newRow("late reply without delay") << QStringList{"--late-reply", "3"};
    QTest::newRow("late reply of frame 0") << QStringList{"--late-reply", "0:600"};
    QTest::newRow("negative late acks") << QStringList{"--late-acks", "-1"};
    QTest::newRow("lost frame list") << QStringList{"--lose-frame", "5,x"};
    QTest::newRow("several devices without TCP") << QStringList{"--devices", "2"};
    QTest::newRow("no device") << QStringList{"--tcp", "0", "--devices", "0"};
    // The second device would need port 65536, which does not exist.
    QTest::newRow("ports past 65535") << QStringList{"--tcp", "65535", "--devices", "2"};
}

void TestDevsimProcess::refuses_bad_options() {
    QFETCH(QStringList, options);
    DevsimProcess sim;
    // start() fails because no pty path arrives on standard output. It does not kill the program,
    // so stop() can still collect its own exit code; a program that had to be killed would give -1
    // and not 2.
    QVERIFY(!sim.start(options, 3000));
    QCOMPARE(sim.stop(), 2);
}

void TestDevsimProcess::refuses_what_it_cannot_serve_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("what"); // fifo, folder, taken port, too many
    QTest::addColumn<QString>("reason");
    QTest::newRow("program image a FIFO") << "--load-program" << "fifo" << "is not a regular file";
    QTest::newRow("external image a folder") << "--load-external" << "folder" << "is not a regular file";
    QTest::newRow("program dump a FIFO") << "--dump-program" << "fifo" << "is not a regular file";
    QTest::newRow("external dump a folder") << "--dump-external" << "folder" << "is not a regular file";
    QTest::newRow("a port already taken") << "--tcp" << "taken port" << "cannot listen";
    QTest::newRow("a port taken for a device on a later loop")
        << "--devices" << "taken port" << "cannot listen";
    QTest::newRow("more devices than ports") << "--devices" << "too many" << "cannot listen on 100000 ports";
}

// Refused at once with status 2, before it serves anything: never a simulator that waits on a
// FIFO with its signals blocked, or one that serves some of the devices asked for.
void TestDevsimProcess::refuses_what_it_cannot_serve() {
    QFETCH(QString, option);
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("image");
    QTcpServer holder;
    QStringList options;
    if (what == "fifo") {
        // Opening a FIFO waits until another process opens the other end, and none does here, so a
        // simulator that tried it would hang and not report status 2.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        options = {option, path};
    } else if (what == "folder") {
        QVERIFY(QDir().mkpath(path));
        options = {option, path};
    } else if (what == "taken port") {
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        // For several devices the first port is 70 lower: with 40000 held, the 72 ports run from
        // 39930 to 40001 and device 71 meets the taken one, so a failure late in the row must stop
        // them all.
        options = {"--tcp", QString::number(holder.serverPort())};
        // Device 71 of 72: past the first event loop's devices.
        if (option == "--devices" && holder.serverPort() > 70)
            options = {"--tcp", QString::number(holder.serverPort() - 70), "--devices", "72"};
    } else {
        options = {"--tcp", "0", "--devices", "100000"};
    }
    DevsimProcess sim;
    QVERIFY(!sim.start(options, 5000));
    QCOMPARE(sim.stop(), 2);
    QVERIFY2(sim.errorText().contains(reason), qPrintable(sim.errorText()));
    if (what == "fifo")
        QVERIFY(!QFileInfo(path).isFile()); // still the FIFO, not replaced by a dump
}

QTEST_GUILESS_MAIN(TestDevsimProcess)
#include "tst_devsim_process.moc"
