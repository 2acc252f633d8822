/*
 * Runs the address and port parsers over tables of accepted and refused texts. The output variable
 * starts with a marker value, so a refused text is also checked to leave it untouched. An accepted
 * address is written back and must give the text it came from.
 */
#include "common/numeric_ipv4.h"

#include <QTest>

class TestNumericIPv4 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void address_data();
    void address();
    void port_data();
    void port();
};

void TestNumericIPv4::address_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // Compared only where ok is true; the refused rows carry 0 just to fill the column.
    QTest::addColumn<quint32>("address");
    QTest::newRow("loopback") << "127.0.0.1" << true << 0x7f000001u;
    QTest::newRow("zeros and the top") << "0.0.255.0" << true << 0x0000ff00u;
    QTest::newRow("every part at its top") << "255.255.255.255" << true << 0xffffffffu;
    // One spelling only: elsewhere 010 is eight, so a list must not mean two devices.
    QTest::newRow("leading zero") << "010.0.0.1" << false << 0u;
    QTest::newRow("zeros padded") << "127.000.000.001" << false << 0u;
    QTest::newRow("double zero") << "127.0.00.1" << false << 0u;
    QTest::newRow("part 256") << "127.0.0.256" << false << 0u;
    // The value would be 1, but the leading zero refuses it before any digit is read.
    QTest::newRow("a long part") << "127.0.0.00000000001" << false << 0u;
    QTest::newRow("three parts") << "127.0.1" << false << 0u;
    QTest::newRow("five parts") << "1.2.3.4.5" << false << 0u;
    QTest::newRow("an empty part") << "10..1.1" << false << 0u;
    // The last dot opens an empty fifth part, one more than allowed.
    QTest::newRow("a last dot") << "10.0.0.1." << false << 0u;
    // This is 0x7f000001, the loopback address as one number; without dots it is a single part and
    // passes 255 at its fourth digit.
    QTest::newRow("one number") << "2130706433" << false << 0u;
    QTest::newRow("a name") << "localhost" << false << 0u;
    QTest::newRow("hex") << "0x7f.0.0.1" << false << 0u;
    QTest::newRow("sign") << "+127.0.0.1" << false << 0u;
    QTest::newRow("minus") << "127.0.0.-1" << false << 0u;
    QTest::newRow("blank after") << "127.0.0.1 " << false << 0u;
    QTest::newRow("blank inside") << "127.0. 0.1" << false << 0u;
    // Unicode counts these as digits too, but the parser takes only '0' to '9'.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٧.0.0.1") << false << 0u;
    QTest::newRow("IPv6") << "::1" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
}

void TestNumericIPv4::address() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, address);
    quint32 got = 0xdeadbeef;
    QCOMPARE(parseNumericIPv4(text, got), ok);
    if (ok) {
        QCOMPARE(got, address);
        // Written back, it reads as itself: the one spelling.
        QCOMPARE(numericIPv4Text(got), text);
    } else {
        QCOMPARE(got, 0xdeadbeefu);
    }
}

void TestNumericIPv4::port_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port"); // -1: refused
    QTest::newRow("the device's") << "2007" << 2007;
    QTest::newRow("lowest") << "1" << 1;
    QTest::newRow("highest") << "65535" << 65535;
    // Zero passes the decimal parser and is refused by the port's own check.
    QTest::newRow("zero") << "0" << -1;
    QTest::newRow("past the top") << "65536" << -1;
    // This is 2^32 + 1, which would wrap to 1 in 32 bits; the parser stops at 429496, already
    // above 65535.
    QTest::newRow("far past the top") << "4294967297" << -1;
    QTest::newRow("leading zero") << "02007" << -1;
    QTest::newRow("sign") << "+80" << -1;
    QTest::newRow("blank") << " 80" << -1;
    QTest::newRow("a service name") << "http" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestNumericIPv4::port() {
    QFETCH(QString, text);
    QFETCH(int, port);
    // No row expects port 7, so finding it afterwards means nothing was written.
    quint16 got = 7;
    QCOMPARE(parseTcpPort(text, got), port >= 0);
    QCOMPARE(int(got), port >= 0 ? port : 7);
}

QTEST_GUILESS_MAIN(TestNumericIPv4)
#include "tst_numeric_ipv4.moc"
