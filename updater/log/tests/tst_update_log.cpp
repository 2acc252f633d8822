/*
 * Checks UpdateLog against real files in temporary folders and reads them back line by line. A
 * test puts in its own clock to get a fixed stamp, or its own warning callback to count warnings.
 * Good paths are judged by the lines in the file: their number, a valid stamp in front and the
 * right end. Failing paths are judged by exactly one warning that gives the reason, and by isOpen
 * turning false.
 */
#include "common/testing/full_disk.h"
#include "updater/log/update_log.h"
#include "updater/sequence/testing/fifo_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace ser48260;

namespace {

QStringList linesOf(const QString &path) {
    QFile f(path);
    // A file that cannot be opened gives an empty list, so a test that counts lines fails on it.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The time stamp a line starts with, or an invalid time.
QDateTime stampOf(const QString &line) {
    // 23 characters are the whole stamp: 10 for the date, 1 for the T, 12 for the time with
    // milliseconds.
    return QDateTime::fromString(line.left(23), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

class TestUpdateLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_start_with_the_time();
    void appends_and_keeps_each_line_whole();
    void lines_from_several_threads_stay_whole();
    void unwritable_log_warns_once_data();
    void unwritable_log_warns_once();
    void full_disk_warns_once_with_its_reason();
};

void TestUpdateLog::lines_start_with_the_time() {
    QTemporaryDir dir;
    const QDateTime t(QDate(2026, 12, 14), QTime(18, 31, 37, 18));
    UpdateLog log([t] { return t; });
    QVERIFY(log.open(dir.filePath("u.log")));
    log.write("Port opened");
    log.flush();
    QCOMPARE(linesOf(dir.filePath("u.log")), QStringList{"2026-12-14T18:31:37.018 Port opened"});
    QCOMPARE(stampOf("2026-12-14T18:31:37.018 x"), t);
}

void TestUpdateLog::appends_and_keeps_each_line_whole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("with blank 'quote' ü.log");
    // Both runs open the same path; an open that truncated would leave one line, not two.
    for (int run = 0; run < 2; ++run) {
        UpdateLog log;
        QVERIFY(log.open(path));
        // For run 0 the line feed becomes " | " and the carriage return goes, which leaves "run 0
        // | second line" as a single line.
        log.write(QStringLiteral("run %1\nsecond line\r").arg(run));
    } // flushed when it goes
    const QStringList lines = linesOf(path);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].endsWith(" run 0 | second line"), qPrintable(lines[0]));
    QVERIFY(lines[1].endsWith(" run 1 | second line"));
    for (const QString &line : lines)
        QVERIFY2(stampOf(line).isValid(), qPrintable(line));
}

void TestUpdateLog::lines_from_several_threads_stay_whole() {
    QTemporaryDir dir;
    UpdateLog log;
    QVERIFY(log.open(dir.filePath("u.log")));
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t)
        threads.append(QThread::create([&log, t] {
            // 4 threads with 500 lines each make the 2000 counted below. If two writes mixed, a
            // stamp or one of the tails of 100 x would be out of place.
            for (int i = 0; i < 500; ++i)
                log.write(QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(100, u'x'));
        }));
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        QVERIFY(t->wait(20000));
        delete t;
    }
    log.flush();
    const QStringList lines = linesOf(dir.filePath("u.log"));
    QCOMPARE(lines.size(), 2000);
    for (const QString &line : lines) {
        QVERIFY2(stampOf(line).isValid(), qPrintable(line));
        QVERIFY2(line.endsWith(QString(100, u'x')), qPrintable(line));
    }
}

void TestUpdateLog::unwritable_log_warns_once_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in its place") << "folder" << "(not a regular file)";
    QTest::newRow("a FIFO in its place") << "fifo" << "(not a regular file)";
    // Nothing exists at this path, so open gets past its check for a regular file and the reason
    // comes from the system.
    QTest::newRow("a folder that does not exist") << "missing" << "(No such file or directory)";
}

void TestUpdateLog::unwritable_log_warns_once() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath("u.log");
    std::unique_ptr<FifoGuard> fifo;
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("u.log"));
    else if (kind == "fifo") {
        fifo = std::make_unique<FifoGuard>(path);
        QVERIFY(fifo->made());
    } else
        path = dir.filePath("no such folder/u.log");
    QStringList warnings;
    UpdateLog log({}, [&warnings](const QString &text) { warnings.append(text); });
    QVERIFY(!log.open(path)); // returns at once, even for a FIFO with no reader
    log.write("lost");
    log.flush();
    // open has failed already, so write and flush must return without a second warning.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QDir::toNativeSeparators(path)), qPrintable(warnings.first()));
    QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    QVERIFY(!log.isOpen());
    QVERIFY(!fifo || !fifo->fired());
}

void TestUpdateLog::full_disk_warns_once_with_its_reason() {
    FullDisk fs;
    FULL_DISK_OR_SKIP(fs);
    QVERIFY(fs.fill());
    QStringList warnings;
    UpdateLog log({}, [&warnings](const QString &text) { warnings.append(text); });
    log.open(fs.filePath("u.log")); // a full tmpfs may still take the empty file
    // Each line takes 125 bytes: 23 for the stamp, 1 blank, 100 y and the line feed. Once one
    // fails, the rest must be dropped in silence.
    for (int i = 0; i < 100; ++i)
        log.write(QString(100, u'y'));
    log.flush();
    log.write("after");
    log.flush();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains("(No space left on device)"), qPrintable(warnings.first()));
    QVERIFY(!log.isOpen());
}

QTEST_GUILESS_MAIN(TestUpdateLog)
#include "tst_update_log.moc"
