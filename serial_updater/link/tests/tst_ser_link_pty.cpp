/*
 * Drives Tarm_SER against a simulated device, over a pseudo-terminal and once over TCP. A test
 * opens the link, waits for the opening attempt, sets File_Name, starts an operation that returns
 * at once, and polls with idle() until it ends. Last_Result, Error_Flag, Block_Count and Port_Open
 * then tell how it went, and files or memory dumps show what was transferred. Simulator options
 * provoke bad checksums, silence and a closed line.
 */
#include "devsim_process.h"
#include "tarm_ser.h"
#include "tcp_transport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;

namespace {

// Short time-outs keep the failure tests quick. The wait for an acknowledgement's first character
// uses the smaller of the silence and total limits, here 300 ms, leaving time within the 600 for
// the rest.
Link_Settings quick() {
    Link_Settings s;
    s.Reply_Timeout_Ms = 300;
    s.Ack_Silence_Ms = 300;
    s.Ack_Total_Ms = 600;
    return s;
}

QByteArray pattern(int n, int seed) {
    QByteArray b(n, 0);
    // Neighbouring 128-byte blocks differ by 128 in each byte (128 * 7 = 896, which is 128 modulo
    // 256), so a block that is skipped or sent twice shows up.
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

bool idle(Tarm_SER &l, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    // Both conditions must clear: State back at 0 and a final result in place. Reading results
    // earlier could catch an operation halfway.
    while (l.State != 0 || l.Last_Result == Tarm_SER::Running) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

class TestSerLinkPty : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void write_and_read_back_data();
    void write_and_read_back();
    void bad_checksums_still_succeed();
    void silent_device_ends_in_failure();
    void closed_port_ends_in_failure();
    void init_replaces_earlier_link();
    void missing_port();
    void over_tcp();
};

// Pairs each of three line ends with both settings of Ack_Ends_On_CR, six rows in all. "none" with
// the setting on matters too: with no CR to stop at, the answer must still be taken once the line
// falls quiet.
void TestSerLinkPty::write_and_read_back_data() {
    QTest::addColumn<QString>("ackEnd");
    QTest::addColumn<bool>("onCR");
    for (const char *end : {"cr", "crlf", "none"})
        for (bool onCR : {false, true})
            QTest::addRow("%s%s", end, onCR ? " taken at CR" : "") << QString(end) << onCR;
}

void TestSerLinkPty::write_and_read_back() {
    QFETCH(QString, ackEnd);
    QFETCH(bool, onCR);
    Devsim_Process sim;
    QVERIFY2(sim.start({"--ack-end", ackEnd}), qPrintable(sim.errorText()));
    Link_Settings s = quick();
    s.Ack_Ends_On_CR = onCR;
    Tarm_SER link(sim.ptyPath(), s);
    QVERIFY(link.Wait_Opened(5000));
    QCOMPARE(link.Port_Open.load(), 1); // DTR on a pseudo-terminal is no failure

    QTemporaryDir dir;
    const QByteArray data = pattern(300, 1);
    putFile(dir.filePath("w.bin"), data);
    // Set before the start, since the operation takes its file from this field; the read below
    // names another file so that the source stays intact.
    link.File_Name = dir.filePath("w.bin");
    QCOMPARE(link.Write_Ext_Mem(boot::Var_Range), Tarm_SER::Started);
    QVERIFY(idle(link));
    QCOMPARE(link.Last_Result.load(), int(Tarm_SER::Done));
    QCOMPARE(link.Error_Flag.load(), quint8(0));

    link.File_Name = dir.filePath("r.bin");
    QCOMPARE(link.Read_Ext_Mem(boot::Var_Range, 300), Tarm_SER::Started);
    QVERIFY(idle(link));
    QCOMPARE(link.Last_Result.load(), int(Tarm_SER::Done));
    // 300 bytes fill three 128-byte blocks, 384 bytes, so 84 zeros follow the data even though
    // only 300 were asked for.
    QCOMPARE(fileBytes(dir.filePath("r.bin")), data + QByteArray(84, '\0'));

    // Looks at the device's memory without using the link, so matching errors in writing and
    // reading cannot cancel out. The inclusive range holds 0x180, or 384, bytes.
    QVERIFY(sim.dump("external", dir.filePath("d.bin"), 0x10000, 0x1017F));
    QCOMPARE(fileBytes(dir.filePath("d.bin")), data + QByteArray(84, '\0'));
    QCOMPARE(sim.stop(), 0);
}

void TestSerLinkPty::bad_checksums_still_succeed() {
    Devsim_Process sim;
    // The read of 1024 bytes takes eight blocks, so 2, 5 and 6 all fall within it.
    QVERIFY2(sim.start({"--bad-checksum", "2,5,6", "--split", "4", "--split-pause", "2"}),
             qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick());
    QVERIFY(link.Wait_Opened(5000));
    QTemporaryDir dir;
    link.File_Name = dir.filePath("r.bin");
    QCOMPARE(link.Read_Prog_Mem(boot::Project_Range, 1024), Tarm_SER::Started);
    QVERIFY(idle(link));
    QCOMPARE(link.Last_Result.load(), int(Tarm_SER::Done));
    // Bad checksums do not end the operation: it finishes as Done and leaves the flag at 1 as the
    // trace of them.
    QCOMPARE(link.Error_Flag.load(), quint8(1));
    QCOMPARE(fileBytes(dir.filePath("r.bin")), QByteArray(1024, char(0xFF)));
}

void TestSerLinkPty::silent_device_ends_in_failure() {
    Devsim_Process sim;
    QVERIFY2(sim.start({"--silent-from", "3"}), qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick());
    QVERIFY(link.Wait_Opened(5000));
    QTemporaryDir dir;
    putFile(dir.filePath("w.bin"), pattern(4096, 2));
    link.File_Name = dir.filePath("w.bin");
    QCOMPARE(link.Write_Prog_Mem(boot::Firmware_Range), Tarm_SER::Started);
    QVERIFY(idle(link));
    QCOMPARE(link.Last_Result.load(), int(Tarm_SER::Failed));
    // Silence begins at the third frame, so two blocks count as finished out of the 32 that 4096
    // bytes make.
    QCOMPARE(link.Block_Count.load(), 2);
    QCOMPARE(link.State.load(), 0);
}

void TestSerLinkPty::closed_port_ends_in_failure() {
    Devsim_Process sim;
    QVERIFY2(sim.start({"--close-at", "4"}), qPrintable(sim.errorText()));
    Tarm_SER link(sim.ptyPath(), quick());
    QVERIFY(link.Wait_Opened(5000));
    QTemporaryDir dir;
    link.File_Name = dir.filePath("r.bin");
    // A length of 0 is no empty read here: three blocks are counted before the simulator closes at
    // the fourth.
    QCOMPARE(link.Read_Prog_Mem(boot::Firmware_Range, 0), Tarm_SER::Started);
    QVERIFY(idle(link));
    QCOMPARE(link.Last_Result.load(), int(Tarm_SER::Failed));
    QCOMPARE(link.Block_Count.load(), 3);
    QCOMPARE(link.Port_Open.load(), 0); // the line broke, not just a silent device
}

void TestSerLinkPty::init_replaces_earlier_link() {
    Devsim_Process sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorText()));
    QTemporaryDir dir;
    for (int round = 0; round < 2; ++round) {
        // Declared inside the loop so that it is destroyed before the next round opens the same
        // pseudo-terminal; the simulator lives through both rounds.
        Tarm_SER link(sim.ptyPath(), quick());
        QVERIFY(link.Wait_Opened(5000));
        QCOMPARE(link.Port_Open.load(), 1);
        link.File_Name = dir.filePath("r.bin");
        QCOMPARE(link.Read_Prog_Mem(boot::Project_Range, 128), Tarm_SER::Started);
        QVERIFY(idle(link));
        QCOMPARE(link.Last_Result.load(), int(Tarm_SER::Done));
    }
}

void TestSerLinkPty::missing_port() {
    QTemporaryDir dir;
    Tarm_SER link(dir.filePath("no-such-port"), quick());
    // True means only that the attempt to open is over, even if it failed; Port_Open tells whether
    // there is a port.
    QVERIFY(link.Wait_Opened(5000));
    QCOMPARE(link.Port_Open.load(), 0);
    // Refused at the call itself, so there is nothing to wait for with idle().
    QCOMPARE(link.Erase_Ext_Mem(), Tarm_SER::No_Port);
}

void TestSerLinkPty::over_tcp() {
    Devsim_Process sim;
    // Port 0 lets the system choose a free one, which tcpPort() then supplies.
    QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
    const quint16 port = sim.tcpPort();
    Tarm_SER link(
        "tcp", [port] { return std::make_unique<Tcp_Transport>("127.0.0.1", port); }, quick());
    QVERIFY(link.Wait_Opened(5000));
    QCOMPARE(link.Port_Open.load(), 1);
    QTemporaryDir dir;
    putFile(dir.filePath("w.bin"), pattern(2000, 3));
    link.File_Name = dir.filePath("w.bin");
    QCOMPARE(link.Write_Prog_Mem(boot::Project_Range), Tarm_SER::Started);
    QVERIFY(idle(link));
    QCOMPARE(link.Last_Result.load(), int(Tarm_SER::Done));
    // Erasing external memory after the write must leave program memory alone; the dump below
    // shows the written data still there.
    QCOMPARE(link.Erase_Ext_Mem(), Tarm_SER::Started);
    QVERIFY(idle(link));
    QCOMPARE(link.Last_Result.load(), int(Tarm_SER::Done));
    // Ends at the last data byte, 2000 in all, so the padding of the final block is not compared.
    QVERIFY(sim.dump("program", dir.filePath("d.bin"), 0x24000, 0x24000 + 1999));
    QCOMPARE(fileBytes(dir.filePath("d.bin")), pattern(2000, 3));
}

QTEST_GUILESS_MAIN(TestSerLinkPty)
#include "tst_ser_link_pty.moc"
