/*
 * Pings loopback through IcmpPinger, once with its automatic choice and once for each of three
 * fixed methods, and checks that a host name is turned down. Which methods work depends on the
 * rights and programs of the machine, so allowed() decides first whether a row runs.
 */
#include "update/icmp_pinger.h"

#include <QtTest>

// Only ever loopback.
class tst_icmp_pinger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loopbackAnswers_data();
    void loopbackAnswers();
    void namesAreNeverResolved();
};

void tst_icmp_pinger::loopbackAnswers_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("why");
    QTest::newRow("first allowed")
        << int(IcmpPinger::Method::Auto)
        << "no ICMP datagram socket (net.ipv4.ping_group_range), no raw socket (needs "
           "root or CAP_NET_RAW) and no ping program";
    QTest::newRow("datagram socket") << int(IcmpPinger::Method::Datagram)
                                     << "ICMP datagram sockets are not allowed for this group "
                                        "(net.ipv4.ping_group_range)";
    QTest::newRow("raw socket") << int(IcmpPinger::Method::Raw) << "raw sockets need root or CAP_NET_RAW";
    QTest::newRow("ping program") << int(IcmpPinger::Method::Program) << "no ping program installed";
}

void tst_icmp_pinger::loopbackAnswers() {
    QFETCH(int, method);
    QFETCH(QString, why);
    const auto m = IcmpPinger::Method(method);
    // A method this machine does not permit is skipped, not failed, and the log gives the row's
    // reason.
    if (!IcmpPinger::allowed(m))
        QSKIP(qPrintable(why));
    IcmpPinger pinger(m);
    Pinger::Reply reply = Pinger::Reply::Empty;
    QString error;
    QVERIFY2(pinger.echo("127.0.0.1", 2000, reply, error), qPrintable(error));
    QCOMPARE(reply, Pinger::Reply::Data);
}

void tst_icmp_pinger::namesAreNeverResolved() {
    IcmpPinger pinger;
    // Starts as Data so that the last compare proves echo resets the reply even when it refuses
    // the address.
    Pinger::Reply reply = Pinger::Reply::Data;
    QString error;
    QVERIFY(!pinger.echo("localhost", 200, reply, error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(reply, Pinger::Reply::Empty);
}

QTEST_GUILESS_MAIN(tst_icmp_pinger)
#include "tst_icmp_pinger.moc"
