/*
 * Checks how version texts become comparable numbers, which server replies count as a newer
 * version, and how WebHost builds its addresses. No network is used. Conv_Version yields thousands
 * from the major digit plus the three minor digits, or -1 for text that is no version, and
 * isNewerReply compares that number with the program's own 2.102. The host tests cover URL
 * building, placeholder detection and the environment variable that replaces the built-in host.
 */
#include "shell/version_check.h"
#include "shell/web_host.h"

#include <QTest>

using namespace version_check;

class TestVersionCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conv_version_data();
    void conv_version();
    void newer_reply_data();
    void newer_reply();
    void host_urls();
    void placeholder_hosts_data();
    void placeholder_hosts();
    void environment_overrides_build_default();
};

void TestVersionCheck::conv_version_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // One digit, a point and three digits: 2 * 1000 + 102 = 2102.
    QTest::newRow("own version") << "2.102" << 2102;
    QTest::newRow("reply") << "VER. 2.110" << 2110;
    // The number must have its point in second place; in 10.01 a 0 stands there.
    QTest::newRow("two-digit major is not a version") << "VER. 10.01" << -1;
    QTest::newRow("blanks around the number") << "VER.   2.103  " << 2103;
    QTest::newRow("lower case prefix") << "ver. 2.103" << 2103;
    QTest::newRow("text after the number ignored") << "VER. 2.103 beta" << 2103;
    QTest::newRow("no blank, whole text") << "2.103" << 2103;
    // Without a blank the whole text is taken as the number, and it starts with V.
    QTest::newRow("no blank, prefix glued") << "VER.2.103" << -1;
    // Three minor digits are required; 2.10 is not read as 2.100.
    QTest::newRow("too short") << "VER. 2.10" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "VER. a.bcd" << -1;
    QTest::newRow("sign is not a digit") << "VER. -.123" << -1;
    // Zero is a valid result, distinct from the -1 that marks unreadable text.
    QTest::newRow("zero") << "VER. 0.000" << 0;
    // Reading stops after five characters, so the 9 is dropped and 2103 remains.
    QTest::newRow("extra characters ignored") << "VER. 2.1039" << 2103;
}

void TestVersionCheck::conv_version() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(Conv_Version(text), value);
}

void TestVersionCheck::newer_reply_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << "VER. 2.103" << true;
    QTest::newRow("newer, lower case, blanks and line end") << "  ver. 2.103\r\n" << true;
    // The reply must be strictly greater: 2102 against 2102 is no update.
    QTest::newRow("equal") << "VER. 2.102" << false;
    QTest::newRow("older") << "VER. 2.101" << false;
    // 0.000 converts to 0, which is below any real version, so it needs no update.
    QTest::newRow("unknown to server") << "VER. 0.000" << false;
    QTest::newRow("unknown, lower case") << "ver. 0.000 " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("only blanks") << " \t\n" << false;
    // Text that is no version must read as no update, so an error page cannot raise a notice.
    QTest::newRow("error page") << "<html><body>Not Found</body></html>" << false;
    QTest::newRow("two-digit major") << "VER. 10.01" << false;
    QTest::newRow("much newer") << "VER. 3.000" << true;
}

void TestVersionCheck::newer_reply() {
    QFETCH(QString, reply);
    QFETCH(bool, newer);
    QCOMPARE(isNewerReply(reply), newer);
}

void TestVersionCheck::host_urls() {
    // The base ends in a slash on purpose: the URLs below must not contain a double one.
    const WebHost host(QStringLiteral("http://127.0.0.1:8123/"));
    QVERIFY(!host.isPlaceholder());
    QCOMPARE(host.versionQuery(QStringLiteral("SW48260")).toString(),
             QStringLiteral("http://127.0.0.1:8123/home/download/GetversionSW.asp?nomesw=SW48260"));
    QCOMPARE(host.downloadPage().toString(),
             QStringLiteral("http://127.0.0.1:8123/Home/download/download.asp#ZU48260"));
    QCOMPARE(host.homePage().toString(),
             QStringLiteral("http://127.0.0.1:8123/HOME/default.asp?frompg=SW48260"));
    QCOMPARE(host.displayName(), QStringLiteral("127.0.0.1"));
}

void TestVersionCheck::placeholder_hosts_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("placeholder");
    QTest::newRow("example TLD") << "http://vexlor.example" << true;
    QTest::newRow("example.com") << "https://example.com" << true;
    // Subdomains count as well, and the comparison ignores case.
    QTest::newRow("sub of example.org") << "http://www.Example.ORG" << true;
    // A base from which no host can be read is treated like a placeholder.
    QTest::newRow("no host") << "not a url" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("loopback") << "http://127.0.0.1:9" << false;
    // The name ends in the letters of example.com but not at a dot, so a plain suffix comparison
    // would wrongly match.
    QTest::newRow("lookalike") << "http://notexample.com" << false;
}

void TestVersionCheck::placeholder_hosts() {
    QFETCH(QString, base);
    QFETCH(bool, placeholder);
    QCOMPARE(WebHost(base).isPlaceholder(), placeholder);
}

void TestVersionCheck::environment_overrides_build_default() {
    qputenv("SW48260_WEB_HOST", "http://127.0.0.1:8123");
    QCOMPARE(WebHost::fromEnvironment().base(), QStringLiteral("http://127.0.0.1:8123"));
    // The variable belongs to the whole process; removing it keeps later code from seeing the test
    // host.
    qunsetenv("SW48260_WEB_HOST");
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_version_check.moc"
