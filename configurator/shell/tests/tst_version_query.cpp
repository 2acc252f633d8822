/*
 * Runs VersionQuery against an HTTP server inside the test and checks both ends of the exchange:
 * the verdict from check() or the finished signal, and the requests the server recorded. Apart
 * from the refused port and the placeholder host, a test first tells the server how to behave,
 * then builds the query on a WebHost made from server.base(), so nothing leaves the machine.
 * check() blocks until the query ends, while start() returns at once and reports through finished.
 * Any failure has to read as "no newer version", never as an error the caller must handle.
 */
#include "shell/testing/local_http_server.h"
#include "shell/version_query.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts every request the query hands to the network, so "nothing sent" can be checked.
class CountingManager : public QNetworkAccessManager {
public:
    // Stays 0 as long as the query asks this manager for nothing.
    int created = 0;

protected:
    // Qt routes get, post and the other calls through this one virtual, so a single counter covers
    // them; the request still goes out through the base class.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override {
        ++created;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

// The process's resident memory, from Linux's own count; 0 elsewhere.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // For a line such as "VmRSS:   51234 kB", mid(6) drops the label, trimmed() the padding, and
    // the first word left is 51234.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

class TestVersionQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replies_data();
    void replies();
    void request_carries_key_and_headers();
    void only_the_listed_headers();
    void redirect_is_not_followed_data();
    void redirect_is_not_followed();
    void silent_server_ends_at_timeout();
    void endless_reply_is_cut_off_data();
    void endless_reply_is_cut_off();
    void refused_connection_reads_as_no_update();
    void placeholder_host_sends_nothing();
    void second_start_while_running_is_refused();
};

// The rows lie around 2.102, which counts as equal: 2.103 and 2.110 are newer, 2.102 and 0.000 are
// not. The two error rows carry 9.999, so a query that read the body without looking at the status
// would say true and fail.
void TestVersionQuery::replies_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << 200 << QByteArray("VER. 2.103") << true;
    QTest::newRow("newer, lower case with line end") << 200 << QByteArray("ver. 2.110\r\n") << true;
    QTest::newRow("equal") << 200 << QByteArray("VER. 2.102") << false;
    QTest::newRow("unknown code") << 200 << QByteArray("VER. 0.000") << false;
    QTest::newRow("empty body") << 200 << QByteArray() << false;
    QTest::newRow("404 with a version in its page") << 404 << QByteArray("VER. 9.999") << false;
    QTest::newRow("500") << 500 << QByteArray("VER. 9.999") << false;
}

void TestVersionQuery::replies() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, newer);
    LocalHttpServer server;
    server.reply(status, body);
    QNetworkAccessManager http;
    VersionQuery query(&http, WebHost(server.base()));
    QCOMPARE(query.check(), newer);
    // Holds for the error rows too: a failed answer is not asked for again.
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(!query.isRunning());
}

void TestVersionQuery::request_carries_key_and_headers() {
    LocalHttpServer server;
    server.reply(200, "VER. 2.102");
    QNetworkAccessManager http;
    VersionQuery query(&http, WebHost(server.base()));
    query.check();
    QCOMPARE(server.requests.size(), 1);
    const QByteArray head = server.requests.first();
    // Matched only up to "HTTP/1.", which leaves the minor version open.
    QVERIFY2(head.startsWith("GET /home/download/GetversionSW.asp?nomesw=SW48260 HTTP/1."), head.constData());
    // The line breaks on both sides tie the match to one whole header line, not to a part of a
    // longer one.
    QVERIFY(head.contains("\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    QVERIFY(head.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)"));
    QVERIFY(!head.contains("Cookie:"));
}

// Header names of a request head, in lower case, less the request line.
QStringList headerNames(const QByteArray &head) {
    QStringList names;
    const QList<QByteArray> lines = head.split('\n');
    // Starts at 1 to pass over the request line. A blank line at the end of the head gives an
    // empty name, which matches none of those looked for.
    for (qsizetype i = 1; i < lines.size(); ++i)
        names << QString::fromLatin1(lines[i].left(lines[i].indexOf(':')).trimmed().toLower());
    return names;
}

void TestVersionQuery::only_the_listed_headers() {
    LocalHttpServer server;
    server.reply(200, "VER. 2.102");
    QNetworkAccessManager http;
    VersionQuery query(&http, WebHost(server.base()));
    query.check();
    QCOMPARE(server.requests.size(), 1);
    const QByteArray head = server.requests.first();
    const QStringList names = headerNames(head);
    // Written in lower case because headerNames() returns them so; header names do not depend on
    // case. A failure prints the names that were sent.
    for (const char *unwanted : {"cache-control", "pragma", "cookie", "if-modified-since", "if-none-match"})
        QVERIFY2(!names.contains(QLatin1String(unwanted)), qPrintable(names.join(u',')));
    // Qt always sends these two; they may say no more than "anything, as it is".
    QVERIFY2(head.contains("\r\nAccept-Encoding: identity\r\n"), head.constData());
    QVERIFY2(head.contains("\r\nAccept-Language: *\r\n"), head.constData());
}

void TestVersionQuery::redirect_is_not_followed_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sameHost");
    QTest::newRow("301 to another server") << 301 << false;
    QTest::newRow("302 to another server") << 302 << false;
    QTest::newRow("307 to another server") << 307 << false;
    QTest::newRow("302 to itself") << 302 << true;
}

void TestVersionQuery::redirect_is_not_followed() {
    QFETCH(int, status);
    QFETCH(bool, sameHost);
    LocalHttpServer elsewhere;
    // 9.999 would count as newer, so a followed redirect would show in the verdict as well as in
    // this server's request count.
    elsewhere.reply(200, "VER. 9.999");
    LocalHttpServer server;
    const QByteArray path = "/home/download/GetversionSW.asp?nomesw=SW48260";
    // Another port is another origin to the client; no name is looked up.
    const QByteArray target = (sameHost ? server.base() : elsewhere.base()).toLatin1() + path;
    server.redirect(status, target);
    QNetworkAccessManager http;
    VersionQuery query(&http, WebHost(server.base()));
    query.setTimeoutMs(2000);
    QVERIFY(!query.check());
    // For the row that points back to the same server this is the telling check: following the
    // redirect would bring a second request here.
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(elsewhere.requests.size(), 0);
}

void TestVersionQuery::silent_server_ends_at_timeout() {
    LocalHttpServer server;
    server.stayQuiet();
    QNetworkAccessManager http;
    VersionQuery query(&http, WebHost(server.base()));
    query.setTimeoutMs(300);
    QSignalSpy spy(&query, &VersionQuery::finished);
    QVERIFY(!query.check());
    // Ending by timeout still reports finished, and reports it once.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(server.requests.size(), 1);
}

// Covers both ways a reply can end: at the close of the connection, with no length known
// beforehand, and at a length stated up front. The cut therefore cannot depend on an announced
// length alone.
void TestVersionQuery::endless_reply_is_cut_off_data() {
    QTest::addColumn<bool>("announced");
    QTest::newRow("ended by the close") << false;
    QTest::newRow("3 GiB announced") << true;
}

void TestVersionQuery::endless_reply_is_cut_off() {
    QFETCH(bool, announced);
    // 3,221,225,472 bytes, more than a 32-bit int holds, hence the LL.
    constexpr qint64 offered = 3LL << 30;
    LocalHttpServer server;
    server.replyEndless(offered, announced);
    QNetworkAccessManager http;
    VersionQuery query(&http, WebHost(server.base()));
    // Long enough that the size limit, not the clock, should end the query; the failure text
    // checked below tells the two apart.
    query.setTimeoutMs(20000);
    const qint64 before = residentKiB();
    QVERIFY(!query.check());
    const qint64 grown = residentKiB() - before;
    qInfo("%lld of %lld bytes offered were taken; resident memory grew by %lld KiB", server.endlessSent, offered,
          grown);
    QVERIFY2(query.failure().contains(QStringLiteral("longer than")), qPrintable(query.failure()));
    // What the system's socket buffers hold, not the reply.
    QVERIFY(server.endlessSent < 64LL << 20);
    // Both sides are in KiB, so the limit is 32 MiB. Where residentKiB() gives 0 the growth is 0
    // as well, and only the byte count above says anything.
    QVERIFY2(grown < 32 * 1024, qPrintable(QString::number(grown)));
}

void TestVersionQuery::refused_connection_reads_as_no_update() {
    quint16 port;
    {
        // The server lives only in this block. Its port number is kept, but by the time the query
        // connects nothing listens there any more.
        LocalHttpServer closed;
        port = closed.serverPort();
    }
    QNetworkAccessManager http;
    VersionQuery query(&http, WebHost(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    query.setTimeoutMs(2000);
    QVERIFY(!query.check());
}

void TestVersionQuery::placeholder_host_sends_nothing() {
    CountingManager http;
    VersionQuery query(&http, WebHost(QStringLiteral("http://vexlor.example")));
    QSignalSpy spy(&query, &VersionQuery::finished);
    // start() accepts even the placeholder host; the verdict comes only through finished.
    QVERIFY(query.start());
    // wait() counts only signals that arrive after it is called, so finished must come from the
    // event loop and not from within start().
    QVERIFY(spy.wait(1000));
    QCOMPARE(spy.first().first().toBool(), false);
    QCOMPARE(http.created, 0);
}

void TestVersionQuery::second_start_while_running_is_refused() {
    LocalHttpServer server;
    server.reply(200, "VER. 2.103");
    QNetworkAccessManager http;
    VersionQuery query(&http, WebHost(server.base()));
    QSignalSpy spy(&query, &VersionQuery::finished);
    QVERIFY(query.start());
    QVERIFY(!query.start());
    // A blocking check joins the running query instead of sending a second one.
    QVERIFY(query.check());
    // One signal and one request for three calls: the refused start() left nothing behind, and
    // check() waited for the query already under way.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(server.requests.size(), 1);
}

// A QCoreApplication provides the event loop that networking needs without asking for a display.
QTEST_GUILESS_MAIN(TestVersionQuery)
#include "tst_version_query.moc"
