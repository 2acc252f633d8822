#include "devsim/precise_timer.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr qint64 ms = 1000000;

// Runs the event loop until done() or a bound far beyond any deadline here.
template <typename Done>
bool runUntil(Done done) {
    return QTest::qWaitFor(done, 5000);
}

} // namespace

class TestPreciseTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timers_fire_in_deadline_order();
    void stopped_or_moved_timer();
    void timer_ended_by_another();
    void rearmed_in_the_past_leaves_room();
};

// Many timers share one queue: each fires once, the earlier deadline first, whatever the order
// they were armed in.
void TestPreciseTimer::timers_fire_in_deadline_order() {
    const qint64 now = PreciseTimer::nowNs();
    std::vector<std::unique_ptr<PreciseTimer>> timers;
    QList<int> fired;
    const QList<int> order{3, 0, 4, 1, 2};
    for (int i = 0; i < order.size(); ++i) {
        timers.push_back(std::make_unique<PreciseTimer>());
        connect(timers.back().get(), &PreciseTimer::timeout, this, [&fired, i] { fired << i; });
    }
    for (int i : order)
        timers[size_t(i)]->startAt(now + (i + 1) * 5 * ms);
    QVERIFY(runUntil([&] { return fired.size() == order.size(); }));
    QTest::qWait(20);
    QCOMPARE(fired, (QList<int>{0, 1, 2, 3, 4}));
}

void TestPreciseTimer::stopped_or_moved_timer() {
    PreciseTimer stopped, moved, witness;
    QSignalSpy stoppedSpy(&stopped, &PreciseTimer::timeout);
    QSignalSpy movedSpy(&moved, &PreciseTimer::timeout);
    QSignalSpy witnessSpy(&witness, &PreciseTimer::timeout);
    const qint64 now = PreciseTimer::nowNs();
    stopped.startAt(now + 2 * ms);
    stopped.stop();
    // Armed again: only the new deadline counts, once.
    moved.startAt(now + 2 * ms);
    moved.startAt(now + 10 * ms);
    witness.startAt(now + 30 * ms);
    QVERIFY(runUntil([&] { return witnessSpy.size() == 1; }));
    QCOMPARE(stoppedSpy.size(), 0);
    QCOMPARE(movedSpy.size(), 1);
}

// A wire closed by another's timeout takes its timer with it, in the same wake.
void TestPreciseTimer::timer_ended_by_another() {
    auto first = std::make_unique<PreciseTimer>();
    auto second = std::make_unique<PreciseTimer>();
    PreciseTimer witness;
    QSignalSpy witnessSpy(&witness, &PreciseTimer::timeout);
    bool secondFired = false;
    connect(first.get(), &PreciseTimer::timeout, this, [&] { second.reset(); });
    connect(second.get(), &PreciseTimer::timeout, this, [&] { secondFired = true; });
    const qint64 due = PreciseTimer::nowNs() + 5 * ms;
    first->startAt(due);
    second->startAt(due);
    witness.startAt(due + 10 * ms);
    QVERIFY(runUntil([&] { return witnessSpy.size() == 1; }));
    QVERIFY(!second);
    QVERIFY(!secondFired);
}

// A timer that keeps arming itself for a moment already past does not hold the others back.
void TestPreciseTimer::rearmed_in_the_past_leaves_room() {
    PreciseTimer eager, other;
    int eagerCount = 0;
    QSignalSpy otherSpy(&other, &PreciseTimer::timeout);
    connect(&eager, &PreciseTimer::timeout, this, [&] {
        if (++eagerCount < 1000)
            eager.startAt(0);
    });
    eager.startAt(0);
    other.startAt(PreciseTimer::nowNs());
    QVERIFY(runUntil([&] { return otherSpy.size() == 1; }));
    QVERIFY(eagerCount < 1000);
}

QTEST_GUILESS_MAIN(TestPreciseTimer)
#include "tst_precise_timer.moc"
