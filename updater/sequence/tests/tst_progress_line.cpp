/*
 * Checks the text progressLine makes from the two phase statuses, the percentage, the byte counts
 * and the elapsed time. Each row of line_data() is one call with its expected text, and line()
 * makes the call.
 */
#include "updater/sequence/status_texts.h"
#include "updater/sequence/unattended_run.h"

#include <QTest>

using namespace ser48260;
using namespace phase_status;

class TestProgressLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void line_data() {
        QTest::addColumn<int>("firm");
        QTest::addColumn<int>("proj");
        QTest::addColumn<int>("percent");
        QTest::addColumn<uint>("done");
        QTest::addColumn<uint>("total");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("expected");

        // The time is cut to whole seconds: 12400 ms gives 0:12. The percentage is padded to three
        // places.
        QTest::newRow("firmware writing") << Writing << Waiting << 37 << 48512u << 131072u << qint64(12400)
                                          << "FIRMWARE writing  37%  48512/131072 bytes  0:12";
        // 75000 ms are 75 seconds, shown as 1:15.
        QTest::newRow("firmware reading back")
            << Reading << Waiting << 100 << 131072u << 131072u << qint64(75000)
            << "FIRMWARE reading 100%  131072/131072 bytes  1:15";
        QTest::newRow("project after firmware") << Ok << Writing << 0 << 0u << 2688u << qint64(61000)
                                                << "PROJECT writing   0%  0/2688 bytes  1:01";
        // 130 percent and 3000 of 2688 bytes are held at 100 percent and 2688.
        QTest::newRow("percent and bytes never beyond the end")
            << notUsed << Reading << 130 << 3000u << 2688u << qint64(0)
            << "PROJECT reading 100%  2688/2688 bytes  0:00";
        // Without a phase that is Writing or Reading the text is empty, whatever the counts say.
        QTest::newRow("nothing moving: no line") << Waiting << Waiting << 0 << 0u << 0u << qint64(900) << "";
        QTest::newRow("all done: no line") << Ok << Ok << 100 << 10u << 10u << qint64(900) << "";
    }

    void line() {
        QFETCH(int, firm);
        QFETCH(int, proj);
        QFETCH(int, percent);
        QFETCH(uint, done);
        QFETCH(uint, total);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, expected);
        QCOMPARE(progressLine({firm, proj, percent, done, total, elapsedMs}), expected);
    }
};

QTEST_GUILESS_MAIN(TestProgressLine)
#include "tst_progress_line.moc"
