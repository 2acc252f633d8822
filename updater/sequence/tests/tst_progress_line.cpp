/*
 * Checks the progress text of an unattended run twice: as a plain function of codes and numbers,
 * and as a whole run prints it. The second test sends two images to a fake device and takes the
 * lines from the error stream.
 */
#include "updater/link/testing/fake_device_transport.h"
#include "updater/link/testing/image_files.h"
#include "updater/sequence/status_texts.h"
#include "updater/sequence/testing/quick_settings.h"
#include "updater/sequence/unattended_run.h"

#include <QTemporaryDir>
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

        // The percentage is passed in, not worked out from the bytes, and is padded to three
        // places. 12400 ms shows as 0:12: the part of a second is cut off.
        QTest::newRow("firmware writing") << Writing << Waiting << 37 << 48512u << 131072u << qint64(12400)
                                          << "FIRMWARE writing  37%  48512/131072 bytes  0:12";
        QTest::newRow("firmware reading back")
            << Reading << Waiting << 100 << 131072u << 131072u << qint64(75000)
            << "FIRMWARE reading 100%  131072/131072 bytes  1:15";
        QTest::newRow("project after firmware") << Ok << Writing << 0 << 0u << 2688u << qint64(61000)
                                                << "PROJECT writing   0%  0/2688 bytes  1:01";
        // Both figures are capped by themselves: 130 becomes 100, and 3000 of 2688 bytes becomes
        // 2688.
        QTest::newRow("percent and bytes never beyond the end")
            << notUsed << Reading << 130 << 3000u << 2688u << qint64(0)
            << "PROJECT reading 100%  2688/2688 bytes  0:00";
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
        // The values are matched to the argument's fields by position, so their order here
        // matters.
        QCOMPARE(progressLine({firm, proj, percent, done, total, elapsedMs}), expected);
    }

    // A whole run as a terminal would get it: every line carries its own phase's total from the
    // first, and the phases follow in order, so no line shows one transfer's numbers under another.
    void each_phase_has_its_total_from_its_first_line() {
        using namespace ser48260::testing;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("bin"));
        // The sizes differ so that the total alone tells which image a line belongs to.
        putFile(dir.filePath("fw.sim"), pattern(3000, 1));
        putFile(dir.filePath("bin/bank.bin"), pattern(300, 2));
        AutoSequence seq(readUpdateRequest({"COM3", "FW", "FR", "PW", "PR", dir.filePath("fw.sim"),
                                          dir.filePath("bin") + "/"}),
                         quickAutoSettings());
        auto device = std::make_shared<FakeDevice>();
        // Each link gets its own transport but the same device, so a read-back finds what was
        // written before.
        seq.makeLink = [device](const QString &port, const LinkSettings &ls) {
            return std::make_unique<Tarm_SER>(
                port, [device] { return std::make_unique<FakeDeviceTransport>(device); }, ls);
        };
        seq.tempFolder = dir.path();
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(runUnattended(seq, out, err, true), exit_code::Ok);

        const QStringList order{"FIRMWARE writing", "FIRMWARE reading", "PROJECT writing", "PROJECT reading"};
        // Starting at 0 also rejects unknown words, for which indexOf() gives -1; a return to an
        // earlier phase fails the same check.
        qsizetype reached = 0;
        QStringList firsts;
        // A terminal line is redrawn after a carriage return, so splitting there gives each state
        // that was shown.
        for (QString shown : errText.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
            shown = shown.trimmed();
            const qsizetype at = order.indexOf(shown.section(QLatin1Char(' '), 0, 1));
            QVERIFY2(at >= reached, qPrintable(errText));
            // The first phase has index 0, which is not above reached, so the empty list has to
            // let it in.
            if (at > reached || firsts.isEmpty())
                firsts << order.at(at);
            reached = at;
            // The slash and the word keep the totals apart: "/300 bytes" does not occur in "/3000
            // bytes".
            QVERIFY2(shown.contains(shown.startsWith("FIRMWARE") ? "/3000 bytes" : "/300 bytes"), qPrintable(shown));
        }
        // How far a transfer has come by its first line depends on the link's thread; its total does not.
        QCOMPARE(firsts, order);
    }
};

QTEST_GUILESS_MAIN(TestProgressLine)
#include "tst_progress_line.moc"
