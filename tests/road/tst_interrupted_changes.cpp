// SW48260 killed at random moments while it replaces two files at once: after every kill, and
// after the next run cleans up, the pair is whole: both old or both new, and no temporary file.
// SW_KILL_RUNS sets the number of kills per case (a few hundred for the audit; few by default).
#include "common/file_set_writer.h"
#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QString program() {
    // With SW48260_BIN_DIR unset the path is relative to the current directory.
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(QStringLiteral("SW48260"));
}

int runsPerCase() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SW_KILL_RUNS", &ok);
    // Text that is no number, zero and negative values all fall back to 40.
    return ok && n > 0 ? n : 40;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    // A missing file gives an empty array. For bank.bin the row count then becomes (0 - 33) / 3 =
    // -11, which the pair check rejects.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    QVERIFY(f.flush());
}

QStringList leftovers(const QString &dir) {
    // Both patterns start with a dot, so without the Hidden flag such files would not be listed on
    // Unix.
    return QDir(dir).entryList({QStringLiteral(".sw-*"), QStringLiteral(".*.sw-new")},
                               QDir::Files | QDir::Hidden | QDir::System);
}

// Runs SW48260 and sends it `signal` after `delayUs` microseconds, unless it ended before.
void runAndKill(const QStringList &args, int signal, int delayUs) {
    QProcess p;
    p.start(program(), args);
    QVERIFY(p.waitForStarted(5000));
    QTest::qSleep(0);
    usleep(useconds_t(delayUs));
    if (p.state() == QProcess::Running)
        ::kill(pid_t(p.processId()), signal);
    // Waits even when no signal was sent, because the caller looks at the files next and the
    // program must no longer be writing them.
    QVERIFY(p.waitForFinished(10000));
}

int randomSignal() {
    // SIGKILL cannot be caught, while SIGINT and SIGTERM can. The tests therefore call
    // finishInterrupted only after SIGKILL and expect the program to leave a whole pair by itself
    // after the other two.
    static constexpr int kSignals[] = {SIGKILL, SIGINT, SIGTERM};
    return kSignals[QRandomGenerator::global()->bounded(3)];
}

// How long one undisturbed run takes, so the kills land from start to end.
int runMicroseconds(const QStringList &args) {
    // The clock starts before the process does, so the result includes the time to launch it.
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program(), args);
    p.waitForFinished(10000);
    return int(t.nsecsElapsed() / 1000);
}

} // namespace

class TestInterruptedChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void image_pair_is_never_mixed();
    void import_changes_both_tables_or_neither();
};

// Rebuilds the two bank images again and again with a kill at a random moment, then reads the row
// count out of each file. Different counts would mean that one image is new and the other old.
void TestInterruptedChanges::image_pair_is_never_mixed() {
    // The blanks, quotes and accented letter make the program handle an awkward path as well.
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kill 'images' \u00e9-XXXXXX")));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkdir(bin));
    put(dir.filePath(QStringLiteral("ParGen.xml")), composeParGen(ParGenValues::defaults()));
    // Two configurations told apart in both images: one receive row or two.
    const QList<QByteArray> tables = {
        composeRpdoFile({RpdoRow{"0x181", "8", "", ""}}),
        composeRpdoFile({RpdoRow{"0x181", "8", "", ""}, RpdoRow{"0x182", "4", "", ""}})};
    put(dir.filePath(QStringLiteral("rpdodef.xml")), tables[0]);
    const QStringList args{QStringLiteral("--build-images"), dir.path()};
    // This undisturbed run also builds the first pair, with one row, so the first kill already has
    // old files to fall back on.
    const int span = runMicroseconds(args);
    // bank.bin is 33 bytes plus 3 per row, so 36 bytes mean one row and 39 mean two. bank2.bin
    // holds its count in byte 196; any size other than 2560 gives -1, which fails the check.
    auto rows = [&](int *fromBank, int *fromBank2) {
        *fromBank = (readAll(QDir(bin).filePath("bank.bin")).size() - 33) / 3;
        const QByteArray b2 = readAll(QDir(bin).filePath("bank2.bin"));
        *fromBank2 = b2.size() == 2560 ? quint8(b2.at(196)) : -1;
    };

    int changed = 0;
    for (int i = 0; i < runsPerCase(); ++i) {
        // The table alternates: run 0 asks for two rows, run 1 for one.
        put(dir.filePath(QStringLiteral("rpdodef.xml")), tables[(i + 1) % 2]);
        const int signal = randomSignal();
        // bounded excludes its limit, so the + 1 lets the delay reach the full span.
        runAndKill(args, signal, QRandomGenerator::global()->bounded(span + 1));
        if (signal == SIGKILL) {
            QString error;
            QVERIFY2(FileSetWriter::finishInterrupted(bin, &error), qPrintable(error));
        }
        int bank = 0, bank2 = 0;
        rows(&bank, &bank2);
        // Equality alone is not enough, because two damaged files could agree on a wrong count;
        // only one or two rows are possible here.
        QVERIFY2(bank == bank2 && (bank == 1 || bank == 2),
                 qPrintable(QStringLiteral("run %1, signal %2: bank.bin says %3 rows, bank2.bin %4")
                                .arg(i)
                                .arg(signal)
                                .arg(bank)
                                .arg(bank2)));
        // Checked after the clean-up, so after SIGKILL it also tests that finishInterrupted
        // removes the temporary files.
        QCOMPARE(leftovers(bin), QStringList());
        changed += bank == (i + 1) % 2 + 1;
    }
    qInfo("%d of %d interrupted builds had replaced the pair", changed, runsPerCase());
}

// Does the same for an import that replaces the receive and transmit tables together, using their
// row counts to tell old from new.
void TestInterruptedChanges::import_changes_both_tables_or_neither() {
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kill 'import' \u00e9-XXXXXX")));
    const QString sheet = dir.filePath(QStringLiteral("drive.eds"));
    // The sheet describes one transmit PDO (1800, 1A00) and one receive PDO (1400, 1600) with one
    // mapped object each, so a complete import adds equally many rows to both tables. The node id
    // stands before the offset in one and after it in the other.
    put(sheet, "[DeviceInfo]\nProductName=Drive\n"
               "[1800sub1]\nDefaultValue=$NODEID+0x180\n[1A00sub0]\nDefaultValue=1\n"
               "[1A00sub1]\nDefaultValue=0x60000020\n"
               "[1400sub1]\nDefaultValue=0x200+$NODEID\n[1600sub0]\nDefaultValue=1\n"
               "[1600sub1]\nDefaultValue=0x60000010\n");
    const QString rpdo = dir.filePath(QStringLiteral("rpdodef.xml"));
    const QString tpdo = dir.filePath(QStringLiteral("Transmit_Pdo.xml"));
    const QStringList args{QStringLiteral("--import-pdos"), dir.path(), sheet, QStringLiteral("--node-id"),
                           QStringLiteral("3")};
    const int span = runMicroseconds(args);

    int changed = 0;
    for (int i = 0; i < runsPerCase(); ++i) {
        // Both tables are emptied before each run, which also undoes the timing run. Equal counts
        // then mean both old, at 0, or both new; 1 and 0 would mean that only one table was
        // replaced.
        put(rpdo, composeRpdoFile({}));
        put(tpdo, composeTpdoFile({}));
        const int signal = randomSignal();
        runAndKill(args, signal, QRandomGenerator::global()->bounded(span + 1));
        if (signal == SIGKILL) {
            QString error;
            QVERIFY2(FileSetWriter::finishInterrupted(dir.path(), &error), qPrintable(error));
        }
        const qsizetype received = readRpdoFile(rpdo).rows.size();
        const qsizetype sent = readTpdoFile(tpdo).rows.size();
        QVERIFY2(received == sent,
                 qPrintable(QStringLiteral("run %1, signal %2: %3 receive rows, %4 transmit rows")
                                .arg(i)
                                .arg(signal)
                                .arg(received)
                                .arg(sent)));
        QCOMPARE(leftovers(dir.path()), QStringList());
        // Any received row shows that the import got through, as the check above has already tied
        // the other table to the same count.
        changed += received > 0;
    }
    qInfo("%d of %d interrupted imports had changed both tables", changed, runsPerCase());
}

QTEST_GUILESS_MAIN(TestInterruptedChanges)
#include "tst_interrupted_changes.moc"
