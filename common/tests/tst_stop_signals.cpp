/*
 * Raises real POSIX signals at the test's own thread and checks which Qt signal a StopSignals
 * object emits for them. The mask set once in initTestCase holds for the whole run, so a raised
 * signal stays pending instead of ending the process. Both tests make their watcher and spies
 * before they raise anything, so no emission goes uncounted.
 */
#include "common/stop_signals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <pthread.h>

class TestStopSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void signal_becomes_qt_signal_data();
    void signal_becomes_qt_signal();
    void stops_pending_together_are_one();
};

void TestStopSignals::initTestCase() {
    // As main() does: before anything else, so the signals wait for the watcher.
    StopSignals::block(StopSignals::Set::StopAndDump);
}

void TestStopSignals::signal_becomes_qt_signal_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("stops");
    QTest::addColumn<int>("dumps");
    const int stop = int(StopSignals::Set::Stop), dump = int(StopSignals::Set::StopAndDump);
    QTest::newRow("SIGINT") << SIGINT << stop << 1 << 0;
    QTest::newRow("SIGTERM") << SIGTERM << stop << 1 << 0;
    QTest::newRow("SIGHUP") << SIGHUP << dump << 1 << 0;
    QTest::newRow("SIGUSR1 asks for a dump") << SIGUSR1 << dump << 0 << 1;
}

void TestStopSignals::signal_becomes_qt_signal() {
    QFETCH(int, signal);
    QFETCH(int, set);
    QFETCH(int, stops);
    QFETCH(int, dumps);
    StopSignals watch{StopSignals::Set(set)};
    QVERIFY(watch.listening());
    QSignalSpy stopSpy(&watch, &StopSignals::stopRequested);
    QSignalSpy dumpSpy(&watch, &StopSignals::dumpRequested);
    QCOMPARE(::pthread_kill(::pthread_self(), signal), 0);
    // Waits on the sum of both spies, so an emission of the wrong kind ends the wait at once and
    // is told apart by the two compares after it.
    QTRY_COMPARE(stopSpy.size() + dumpSpy.size(), 1);
    QCOMPARE(stopSpy.size(), stops);
    QCOMPARE(dumpSpy.size(), dumps);
}

void TestStopSignals::stops_pending_together_are_one() {
    StopSignals watch;
    QSignalSpy stopSpy(&watch, &StopSignals::stopRequested);
    QCOMPARE(::pthread_kill(::pthread_self(), SIGINT), 0);
    QCOMPARE(::pthread_kill(::pthread_self(), SIGTERM), 0);
    QTRY_COMPARE(stopSpy.size(), 1);
    // Gives a second emission 50 ms to show up; without the pause a late one would come after the
    // last compare.
    QTest::qWait(50);
    QCOMPARE(stopSpy.size(), 1);
}

QTEST_GUILESS_MAIN(TestStopSignals)
#include "tst_stop_signals.moc"
