#include "devsim/testing/devsim_process.h"
#include "updater/link/link_observer.h"
#include "updater/link/tarm_ser.h"
#include "updater/link/tcp_transport.h"
#include "updater/link/testing/image_files.h"
#include "updater/link/testing/wait_idle.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ser48260;
using ser48260::testing::fileBytes;
using ser48260::testing::pattern;
using ser48260::testing::putFile;
using ser48260::testing::waitIdle;

// A reply that reaches the host in two pieces, as a USB serial adapter delivers at its latency
// timer and a TCP peer may send: the acknowledgement "06 O.K.\r" and the data reply cut after
// every one of the acknowledgement's characters, with the adapter's 16 ms and longer pauses.
// The link keeps the product's own time-outs, so a reply taken too early shows as a failure.
class TestSplitReply : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cut_reply_is_heard_data();
    void cut_reply_is_heard();
};

void TestSplitReply::cut_reply_is_heard_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("pauseMs");
    for (int pauseMs : {16, 30, 100})
        for (int at = 1; at < 8; ++at)
            QTest::addRow("after %d characters, %d ms", at, pauseMs) << at << pauseMs;
}

void TestSplitReply::cut_reply_is_heard() {
    QFETCH(int, at);
    QFETCH(int, pauseMs);
    DevsimProcess sim;
    QVERIFY2(sim.start({"--tcp", "0", "--cut-reply", QString("%1:%2").arg(at).arg(pauseMs)}),
             qPrintable(sim.errorText()));
    const quint16 port = sim.tcpPort();
    QTemporaryDir dir;
    int round = 0;
    for (const bool tcp : {false, true}) {
        auto link = tcp ? std::make_unique<Tarm_SER>(
                              "tcp", [port] { return std::make_unique<TcpTransport>("127.0.0.1", port); })
                        : std::make_unique<Tarm_SER>(sim.ptyPath());
        QVERIFY(link->waitOpened(5000));
        QCOMPARE(link->Port_Open.load(), 1);
        const QByteArray data = pattern(256, ++round);
        putFile(dir.filePath("w.bin"), data);
        link->File_Name = dir.filePath("w.bin");
        QCOMPARE(link->Write_Ext_Mem(boot::varRange), Tarm_SER::Started);
        QVERIFY(waitIdle(*link));
        QCOMPARE(link->lastResult.load(), int(Tarm_SER::Done));
        QCOMPARE(link->Error_Flag.load(), quint8(0));
        QCOMPARE(link->retries.load(), 0);

        link->File_Name = dir.filePath("r.bin");
        QCOMPARE(link->Read_Ext_Mem(boot::varRange, 256), Tarm_SER::Started);
        QVERIFY(waitIdle(*link));
        QCOMPARE(link->lastResult.load(), int(Tarm_SER::Done));
        QCOMPARE(link->retries.load(), 0);
        QCOMPARE(fileBytes(dir.filePath("r.bin")), data);
    }
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestSplitReply)
#include "tst_split_reply.moc"
