// SW48260 stopped by strace at each rename of the build, the import and the recovery. After a
// kill, the next reader (--check, the Ethernet updater, the same command again) finds a whole
// change, both files old or both new, and leaves no temporary file; after SIGTERM or SIGINT the
// run itself ends as the work ended and says so.
#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString program(const char *name) {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(QString::fromLatin1(name));
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

struct Run {
    int code = -1; // -1: ended by a signal
    QString out;
    QString err;
};

Run run(const QString &path, const QStringList &args) {
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

// SW48260 under strace: the nth rename (0: none) gets the signal.
Run stopAtRename(const QStringList &args, const QString &signal, int nth, QString *traceFile = nullptr) {
    QStringList line{"-f", "-qq", "-o", traceFile ? *traceFile : QStringLiteral("/dev/null"), "-e",
                     "trace=rename,renameat,renameat2"};
    if (nth > 0)
        line << "-e" << QStringLiteral("inject=rename,renameat,renameat2:signal=%1:when=%2").arg(signal).arg(nth);
    Run r = run(QStandardPaths::findExecutable("strace"), line << program("SW48260") << args);
    // strace ends as its tracee did: killed by a signal shows as 128 + the signal.
    if (r.code > 128)
        r.code = -1;
    return r;
}

QStringList temporaries(const QString &root) {
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.startsWith(".sw-") || name.endsWith(".sw-new"))
            found << it.filePath();
    }
    return found;
}

// Two configurations told apart in every file: one receive row or two.
QByteArray table(int rows) {
    QList<RpdoRow> r{RpdoRow{"0x181", "8", "", ""}};
    if (rows == 2)
        r << RpdoRow{"0x182", "4", "", ""};
    return composeRpdoFile(r);
}

const char kSheet[] = "[DeviceInfo]\nProductName=Drive\n"
                      "[1800sub1]\nDefaultValue=$NODEID+0x180\n[1A00sub0]\nDefaultValue=1\n"
                      "[1A00sub1]\nDefaultValue=0x60000020\n"
                      "[1400sub1]\nDefaultValue=0x200+$NODEID\n[1600sub0]\nDefaultValue=1\n"
                      "[1600sub1]\nDefaultValue=0x60000010\n";

// One command on its fixture: how the old state is made, what the command is, and which state
// the files are in (0 old, 1 new, -1 mixed or broken).
struct Case {
    QTemporaryDir dir;
    QString kind;
    QString config() const { return dir.filePath("config"); }
    QString bin() const { return dir.filePath("config/bin"); }

    bool reset() {
        QDir(config()).removeRecursively();
        QDir(dir.filePath("made")).removeRecursively();
        QDir(dir.filePath(".made.sw-new")).removeRecursively();
        if (!QDir().mkpath(bin()) || !put(dir.filePath("config/ParGen.xml"), composeParGen(ParGenValues::defaults())))
            return false;
        if (kind == "import")
            return put(dir.filePath("config/rpdodef.xml"), composeRpdoFile({})) &&
                   put(dir.filePath("config/Transmit_Pdo.xml"), composeTpdoFile({}));
        // The images of the old configuration in place, the table of the new one beside them.
        return put(dir.filePath("config/rpdodef.xml"), table(1)) &&
               run(program("SW48260"), {"--build-images", config()}).code == 0 &&
               put(dir.filePath("config/rpdodef.xml"), table(2));
    }
    QStringList command() const {
        if (kind == "build")
            return {"--build-images", config()};
        if (kind == "import")
            return {"--import-pdos", config(), dir.filePath("drive.eds"), "--node-id", "3"};
        return {"--recover", dir.filePath("made"), QDir(bin()).filePath("bank.bin"), QDir(bin()).filePath("bank2.bin")};
    }
    int state() const {
        if (kind == "build") {
            const int bank = (readAll(QDir(bin()).filePath("bank.bin")).size() - 33) / 3;
            const QByteArray b2 = readAll(QDir(bin()).filePath("bank2.bin"));
            const int bank2 = b2.size() == 2560 ? quint8(b2.at(196)) : -1;
            return bank == bank2 && (bank == 1 || bank == 2) ? bank - 1 : -1;
        }
        if (kind == "import") {
            const qsizetype received = readRpdoFile(dir.filePath("config/rpdodef.xml")).rows.size();
            const qsizetype sent = readTpdoFile(dir.filePath("config/Transmit_Pdo.xml")).rows.size();
            return received == sent && received <= 1 ? int(received) : -1;
        }
        const QDir made(dir.filePath("made"));
        if (!made.exists())
            return 0;
        return made.exists("ParGen.xml") && made.exists("rpdodef.xml") && made.exists("Transmit_Pdo.xml") &&
                       made.exists("bin")
                   ? 1
                   : -1;
    }
};

} // namespace

class TestKilledRenames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void each_rename_data();
    void each_rename();
    void an_unfinished_change_that_cannot_be_completed_is_refused();
};

void TestKilledRenames::initTestCase() {
    if (QStandardPaths::findExecutable("strace").isEmpty())
        QSKIP("strace is not installed");
}

void TestKilledRenames::each_rename_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("signal");
    for (const char *kind : {"build", "import", "recover"})
        for (const char *signal : {"KILL", "TERM", "INT"})
            QTest::addRow("%s, SIG%s", kind, signal) << QString::fromLatin1(kind) << QString::fromLatin1(signal);
}

void TestKilledRenames::each_rename() {
    QFETCH(QString, kind);
    QFETCH(QString, signal);
    Case c;
    c.kind = kind;
    QVERIFY(put(c.dir.filePath("drive.eds"), kSheet));
    QVERIFY(put(c.dir.filePath("fw.sim"), QByteArray(300, 0x5A)));
    QVERIFY(c.reset());
    QString trace = c.dir.filePath("trace");
    QCOMPARE(stopAtRename(c.command(), signal, 0, &trace).code, 0);
    const int renames = int(readAll(trace).count('\n'));
    QVERIFY(renames >= 1);
    qInfo("%s: %d renames, each stopped by SIG%s", qPrintable(kind), renames, qPrintable(signal));

    for (int nth = 1; nth <= renames; ++nth) {
        QVERIFY(c.reset());
        const Run stopped = stopAtRename(c.command(), signal, nth);
        const QString where = QStringLiteral("%1 at rename %2 of %3: ").arg(signal).arg(nth).arg(renames);
        if (signal != "KILL") {
            // Held until the change was done: the run says so and succeeds, nothing left behind.
            QVERIFY2(stopped.code == 0, qPrintable(where + stopped.err));
            QVERIFY2(stopped.err.contains("stopped by SIG" + signal + " after the change was completed"),
                     qPrintable(where + stopped.err));
            QCOMPARE(c.state(), 1);
            QCOMPARE(temporaries(c.dir.path()), QStringList());
            continue;
        }
        QCOMPARE(stopped.code, -1);
        // Each reader in turn is the first after the kill.
        if (kind == "recover")
            QVERIFY2(run(program("SW48260"), c.command()).code == 0, qPrintable(where));
        else if (nth % 2 == 1 || kind == "import")
            run(program("SW48260"), {"--check", c.config()});
        else
            run(program("TCP_48260_Update"), {"--unattended", "127.0.0.1", "1", "NO", "NO", "PW", "NO",
                                               c.dir.filePath("fw.sim"), QDir(c.bin()).filePath("bank2.bin")});
        QVERIFY2(c.state() >= 0, qPrintable(where + "a mixed pair"));
        QVERIFY2(temporaries(c.dir.path()).isEmpty(), qPrintable(where + temporaries(c.dir.path()).join(' ')));
    }
}

void TestKilledRenames::an_unfinished_change_that_cannot_be_completed_is_refused() {
    Case c;
    c.kind = "build";
    QVERIFY(put(c.dir.filePath("fw.sim"), QByteArray(300, 0x5A)));
    QVERIFY(c.reset());
    // Killed after the list of the change was written; then bank2.bin cannot take its new file.
    QCOMPARE(stopAtRename(c.command(), "KILL", 2).code, -1);
    const QString bank2 = QDir(c.bin()).filePath("bank2.bin");
    QVERIFY(QFile::remove(bank2) && QDir().mkpath(bank2 + "/in the way"));

    const Run check = run(program("SW48260"), {"--check", c.config()});
    QCOMPARE(check.code, 1);
    QVERIFY2(check.out.contains("bin: error: An unfinished change of " + c.bin()), qPrintable(check.out));
    const Run updater = run(program("TCP_48260_Update"), {"--unattended", "127.0.0.1", "1", "NO", "NO", "PW", "NO",
                                                          c.dir.filePath("fw.sim"), bank2});
    QCOMPARE(updater.code, 4);
    QVERIFY2(updater.err.contains("An unfinished change of " + c.bin() + " (bank.bin, bank2.bin) cannot be completed"),
             qPrintable(updater.err));
}

QTEST_GUILESS_MAIN(TestKilledRenames)
#include "tst_killed_renames.moc"
