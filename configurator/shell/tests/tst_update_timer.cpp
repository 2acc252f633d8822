/*
 * Runs an UpdateTimer against a local HTTP server, with intervals of milliseconds instead of the
 * default minute. Each test gets a fresh chain of server, network manager, query and timer. A tick
 * starts a check through the query, the timer rests while the check runs, and checked reports the
 * result before the next, longer wait. The tests switch the timer on and off at different points
 * of that cycle and look at its state and the number of requests.
 */
#include "shell/testing/local_http_server.h"
#include "shell/update_timer.h"
#include "shell/version_query.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestUpdateTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void first_check_then_repeat();
    void switching_on_again_keeps_running_interval();
    void switched_off_and_on_keeps_its_interval();
    void check_ending_after_switch_off_leaves_timer_off();
    void no_second_check_while_one_runs();

private:
    LocalHttpServer *server = nullptr;
    QNetworkAccessManager *http = nullptr;
    VersionQuery *query = nullptr;
    QObject *owner = nullptr;
    UpdateTimer *updates = nullptr;
};

// QtTest calls this before each test function and cleanup after it, also after a failed one, so no
// timer or request count carries over.
void TestUpdateTimer::init() {
    server = new LocalHttpServer;
    server->reply(200, "VER. 2.103");
    http = new QNetworkAccessManager;
    query = new VersionQuery(http, WebHost(server->base()));
    query->setTimeoutMs(2000);
    owner = new QObject;
    updates = new UpdateTimer(query, owner);
}

void TestUpdateTimer::cleanup() {
    // Users are deleted before what they use: the timer before its query, the query before the
    // network manager, and the server last.
    delete updates;
    delete owner;
    delete query;
    delete http;
    delete server;
}

void TestUpdateTimer::first_check_then_repeat() {
    QCOMPARE(updates->timer()->interval(), 60000);
    // The timer can be found by its object name below the owner that was passed in.
    QCOMPARE(owner->findChild<QTimer *>(QStringLiteral("Timer_Update")), updates->timer());
    // The first value is the wait before the first check, the second the wait between later ones:
    // 50 ms, then 150 ms.
    updates->setIntervals(50, 150);
    QSignalSpy spy(updates, &UpdateTimer::checked);
    updates->setEnabled(true);
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.first().first().toBool(), true);
    QCOMPARE(server->requests.size(), 1);
    QCOMPARE(updates->timer()->interval(), 150);
    QVERIFY(updates->timer()->isActive());
    QVERIFY(spy.wait(3000));
    QCOMPARE(server->requests.size(), 2);
}

void TestUpdateTimer::switching_on_again_keeps_running_interval() {
    updates->setEnabled(true);
    const int id = updates->timer()->timerId();
    QVERIFY(id > 0);
    updates->setEnabled(true);
    // A restarted QTimer would get a new id, so an equal id shows that the running wait was not
    // begun again.
    QCOMPARE(updates->timer()->timerId(), id);
}

void TestUpdateTimer::switched_off_and_on_keeps_its_interval() {
    updates->setIntervals(40, 5000);
    QSignalSpy spy(updates, &UpdateTimer::checked);
    updates->setEnabled(true);
    updates->setEnabled(false);
    QVERIFY(!updates->timer()->isActive());
    updates->setEnabled(true);
    // No check has run yet, so switching back on keeps the first interval of 40 and does not jump
    // to 5000.
    QCOMPARE(updates->timer()->interval(), 40);
    QVERIFY(spy.wait(3000));
    // After the first check it waits the long interval, also when switched off and on.
    updates->setEnabled(false);
    updates->setEnabled(true);
    QVERIFY(updates->timer()->isActive());
    QCOMPARE(updates->timer()->interval(), 5000);
}

void TestUpdateTimer::check_ending_after_switch_off_leaves_timer_off() {
    server->stayQuiet();
    query->setTimeoutMs(300);
    updates->setIntervals(10, 50);
    QSignalSpy spy(updates, &UpdateTimer::checked);
    updates->setEnabled(true);
    // The check starts from a timer tick, so the event loop has to run until it is under way.
    QTRY_VERIFY(updates->isChecking());
    QVERIFY(!updates->timer()->isActive());
    updates->setEnabled(false);
    // Switching off does not cancel the check: it still ends at the 300 ms timeout and reports
    // false, but must not start the timer again.
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.first().first().toBool(), false);
    QVERIFY(!updates->timer()->isActive());
}

void TestUpdateTimer::no_second_check_while_one_runs() {
    server->stayQuiet();
    query->setTimeoutMs(300);
    // The long second interval keeps a regular repeat out of the test, so a second request could
    // come only from switching on again.
    updates->setIntervals(10, 60000);
    QSignalSpy spy(updates, &UpdateTimer::checked);
    updates->setEnabled(true);
    QTRY_VERIFY(updates->isChecking());
    // Options OK during the check must not start a tick beside it.
    updates->setEnabled(true);
    QVERIFY(!updates->timer()->isActive());
    QVERIFY(spy.wait(3000));
    QCOMPARE(server->requests.size(), 1);
    QVERIFY(updates->timer()->isActive());
    QCOMPARE(updates->timer()->interval(), 60000);
}

QTEST_GUILESS_MAIN(TestUpdateTimer)
#include "tst_update_timer.moc"
