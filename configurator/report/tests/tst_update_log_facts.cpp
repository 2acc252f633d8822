// The reading of an updater's --log: the last run's verdicts, and a read-back never taken as good
// where the log does not say it matched.
#include "report/update_log_facts.h"

#include <QFile>
#include <QTest>

using ReadBack = UpdateLogFacts::ReadBack;
// Lets ReadBack travel through the QVariant-based columns of a data table, so that addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(UpdateLogFacts::ReadBack)

namespace {

// A fixture that cannot be opened gives no bytes, which readUpdateLog on its own refuses as an
// empty log.
QByteArray fixture(const char *name) {
    QFile f(QStringLiteral(SW_TEST_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each line the same valid stamp of 23 characters and the blank after it that stampOf asks
// for. The stamps are equal, so the reader has the position in the file to go by and not the time.
QByteArray stamped(const QStringList &lines) {
    QByteArray out;
    for (const QString &line : lines)
        out += "2027-01-02T10:00:00.000 " + line.toUtf8() + '\n';
    return out;
}

} // namespace

class TestUpdateLogFacts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verdicts_data();
    void verdicts();
    void the_last_run_counts();
    void not_a_log_data();
    void not_a_log();
    void another_configuration_is_told();
};

void TestUpdateLogFacts::verdicts_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("project");
    QTest::addColumn<ReadBack>("firmwareReadBack");
    QTest::addColumn<ReadBack>("projectReadBack");
    QTest::addColumn<int>("exitCode"); // -1: the log stops before the end

    QTest::newRow("passed") << fixture("update_passed.log") << "OK" << ReadBack::Matched << ReadBack::Matched << 0;
    QTest::newRow("read-back differs") << fixture("update_readback_failed.log") << "Error After Read"
                                       << ReadBack::Matched << ReadBack::Failed << 3;
    // Firmware is "no" without a read-back, so its phase stays NotAsked; the project's "and read
    // back" makes a missing comparison count as Failed in the rows below.
    const QString asked = "Automatic update on COM3: firmware no, project write and read back";
    // No "Comparison: " line comes, so the project's read-back is still NotAsked after the last
    // line and the closing step of readUpdateLog turns it into Failed.
    QTest::newRow("read-back asked, never compared")
        << stamped({asked, "Port COM3 opened; INIT waits for the device's first answer",
                    "Project phase starts: Line4_Press/bin/bank.bin", "Project phase ends: Error",
                    "Automatic update ends: INIT : OK  FIRMWARE : Not Used  PROJECT : Error  (exit code 3)"})
        << "Error" << ReadBack::NotAsked << ReadBack::Failed << 3;
    // Without a phase end or a run end the verdict stays empty and exitCode has no value, which
    // the test shows as -1.
    QTest::newRow("cut off while writing")
        << stamped({asked, "Project phase starts: Line4_Press/bin/bank.bin"}) << "" << ReadBack::NotAsked
        << ReadBack::Failed << -1;
    // The carriage return must be cut off before matching: left in place, it would keep the start
    // line from fitting its pattern, and the whole log would be refused.
    QTest::newRow("Windows line ends")
        << QByteArray(fixture("update_passed.log")).replace("\n", "\r\n") << "OK" << ReadBack::Matched
        << ReadBack::Matched << 0;
}

void TestUpdateLogFacts::verdicts() {
    QFETCH(QByteArray, log);
    QFETCH(QString, project);
    QFETCH(ReadBack, firmwareReadBack);
    QFETCH(ReadBack, projectReadBack);
    QFETCH(int, exitCode);
    QString why;
    const auto facts = readUpdateLog(log, &why);
    // Leaves the test here when there is no value, since the lines below dereference facts.
    QVERIFY2(facts, qPrintable(why));
    QCOMPARE(facts->project.verdict, project);
    QCOMPARE(facts->firmware.readBack, firmwareReadBack);
    QCOMPARE(facts->project.readBack, projectReadBack);
    QCOMPARE(facts->exitCode.value_or(-1), exitCode);
}

void TestUpdateLogFacts::the_last_run_counts() {
    // The log is appended to: an old failure above a later good run.
    const QByteArray log = fixture("update_readback_failed.log") + fixture("update_passed.log");
    QString why;
    const auto facts = readUpdateLog(log, &why);
    QVERIFY2(facts, qPrintable(why));
    QCOMPARE(facts->project.verdict, QStringLiteral("OK"));
    QCOMPARE(facts->project.readBack, ReadBack::Matched);
    // The older run's lines stand above the last start line, so none of its problems may be
    // gathered.
    QVERIFY(facts->problems.isEmpty());
    QCOMPARE(facts->device, QStringLiteral("IP address 127.0.0.1 (TCP port 2007)"));
    QCOMPARE(facts->program, QStringLiteral("TCP_48260_Update 2.102"));
    QCOMPARE(facts->projectImageSize, 2560);
}

void TestUpdateLogFacts::not_a_log_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QByteArray() << "it is empty";
    QTest::newRow("XML") << fixture("Line4_Press/ParGen.xml") << "a line without a time stamp";
    // Stamped properly, so it passes the line check and is refused later, for want of a line that
    // starts an update.
    QTest::newRow("a read of the memory")
        << stamped({"Read of the configuration memory on COM3 into dump.bin"}) << "no automatic update";
}

void TestUpdateLogFacts::not_a_log() {
    QFETCH(QByteArray, log);
    QFETCH(QString, why);
    QString said;
    QVERIFY(!readUpdateLog(log, &said));
    QVERIFY2(said.contains(why), qPrintable(said));
}

void TestUpdateLogFacts::another_configuration_is_told() {
    QString why;
    const auto facts = readUpdateLog(fixture("update_passed.log"), &why);
    QVERIFY(facts);
    // Folder, image name and size agree with the log, so neither check objects.
    QVERIFY(logFitsConfiguration(*facts, "Line4_Press", "bank2.bin", 2560, &why));
    // Same image name and size, but the folder above bin is another one: the folder check alone
    // has to refuse.
    QVERIFY(!logFitsConfiguration(*facts, "Line5_Saw", "bank2.bin", 2560, &why));
    QVERIFY(why.contains("Line4_Press/bin/bank2.bin"));
    // Folder and name fit here, so the refusal has to come from the sizes, 2560 bytes in the log
    // against 48.
    QVERIFY(!logFitsConfiguration(*facts, "Line4_Press", "bank2.bin", 48, &why));
}

// Makes a main without a GUI application; the moc file included below is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestUpdateLogFacts)
#include "tst_update_log_facts.moc"
